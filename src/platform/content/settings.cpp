/*
 * Gathers configuration values into one map and hands them out by key with typed getters. Loading
 * goes from weak to strong: the content's settings file first, then the secret keys and the
 * player's keys, each taken from an environment variable or else from a file of the user.
 * secret_keys and user_keys decide which keys the content may not set, so they must be filled
 * before load() runs. Problems are appended to the caller's list and do not stop the loading.
 */
#include "platform/content/settings.h"

#include <cstdlib>
#include <filesystem>

#include "platform/base/read_file.h"
#include "platform/content/fields.h"
#include "platform/content/scene_loader.h"

namespace corv {

namespace fs = std::filesystem;

namespace {

// On failure `out` is left as it was.
bool read_text(const std::string& path, std::string& out) {
  std::optional<std::string> read = read_file(path);
  if (!read) return false;
  out = std::move(*read);
  return true;
}

// Compares resolved paths, so ".." steps and links do not hide where a file lies. weakly_canonical
// also accepts paths whose last parts do not exist.
bool inside(const fs::path& dir, const fs::path& file) {
  std::error_code ec;
  const fs::path d = fs::weakly_canonical(dir, ec);
  if (ec) return false;
  const fs::path f = fs::weakly_canonical(file, ec);
  if (ec) return false;
  const std::string ds = d.string(), fs_ = f.string();
  // The prefix must end at a separator: "/game/content" holds "/game/content/a.json" but not
  // "/game/content2/a.json". The folder itself does not count as inside.
  return fs_.size() > ds.size() && fs_.compare(0, ds.size(), ds) == 0 && (ds.back() == '/' || fs_[ds.size()] == '/');
}

}  // namespace

// Letters a to z become capitals, "-" and "." become "_": "api-key.v2" gives "CORV_API_KEY_V2".
// Other characters stay as they are.
std::string Settings::environment_name(std::string_view key) {
  std::string out = "CORV_";
  for (char c : key) out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : (c == '-' || c == '.') ? '_' : c;
  return out;
}

// An empty variable counts as unset. With neither variable the result is empty, which
// load_user_keys takes as having no file.
std::string Settings::default_user_config_file() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::string(xdg) + "/corvanth/config.json";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/corvanth/config.json";
  return {};
}

std::string Settings::default_secrets_file() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::string(xdg) + "/corvanth/secrets.json";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/corvanth/secrets.json";
  return {};
}

void Settings::load(const std::string& content_dir, const std::string& file, std::vector<LoadProblem>& problems) {
  auto problem = [&](const std::string& key, const std::string& message) { problems.push_back({file, "", key, message}); };
  std::string text;
  if (!read_text(content_dir + "/" + file, text)) {
    problem("", "cannot read the settings file");
  } else {
    const Json doc = parse_content_json(file, text, problems);
    // Null is left out because parse_content_json returns it after reporting a syntax error, which
    // would otherwise be reported twice.
    if (!doc.is_null() && !doc.is_object()) problem("", "the settings file must hold a JSON object");
    if (doc.is_object()) {
      // Read ahead of the values, so a secret is refused even if it stands before the
      // "secret_keys" list in the file.
      if (doc.contains("secret_keys")) {
        const Json& list = doc["secret_keys"];
        bool ok = list.is_array();
        // Iterating a single JSON value visits that value, so "secret_keys": "token" still marks
        // token as secret, although the wrong shape is reported.
        for (const auto& k : list)
          if (k.is_string()) secret_keys.insert(k.get<std::string>());
          else ok = false;
        if (!ok) problem("secret_keys", "expected a list of key names");
      }
      for (const auto& [key, value] : doc.items()) {
        if (key == "secret_keys") continue;
        // Tested before the secrets: a key in both sets gives this warning and not the error
        // below.
        if (user_keys.count(key)) {
          problems.push_back({file, "", key,
                              "chosen by the player, never by the content: ignored; set " + environment_name(key) +
                                  " or put it in " + default_user_config_file(),
                              false});
          continue;
        }
        if (secret_keys.count(key)) {
          problem(key, "a secret does not belong in the settings file; set " + environment_name(key) +
                           " or put it in " + (secrets_file.empty() ? default_secrets_file() : secrets_file));
          continue;
        }
        values_[key] = value;
      }
    }
  }
  // Runs even if the settings file could not be read, and after its values, so that these sources
  // replace them.
  load_secrets(content_dir, problems);
  load_user_keys(problems);
}

void Settings::load_user_keys(std::vector<LoadProblem>& problems) {
  if (user_keys.empty()) return;
  const std::string path = user_config_file.empty() ? default_user_config_file() : user_config_file;
  Json file_values = Json::object();
  std::error_code ec;
  if (std::string text; !path.empty() && fs::exists(path, ec) && read_text(path, text)) {
    try {
      file_values = parse_json_with_comments(text);
    } catch (const Json::exception& e) {
      problems.push_back(invalid_json(path, e));
    }
    if (!file_values.is_object()) {
      // A file holding just null is taken as empty without a message. After a syntax error
      // file_values is still the empty object it began as.
      if (!file_values.is_discarded() && !file_values.is_null())
        problems.push_back({path, "", "", "the configuration file must hold a JSON object"});
      file_values = Json::object();
    }
  }
  for (const auto& key : user_keys) {
    // The environment wins over the file, and an empty variable counts as unset. Its value is
    // stored as a JSON string, whatever it looks like. A key found in neither place keeps the
    // value it had.
    if (const char* env = std::getenv(environment_name(key).c_str()); env && *env) values_[key] = std::string(env);
    else if (file_values.contains(key)) values_[key] = file_values[key];
  }
}

// Like load_user_keys, but a secrets file inside the content folder is reported and not read; the
// environment variables still apply then. With no secret keys the file is not even looked for.
void Settings::load_secrets(const std::string& content_dir, std::vector<LoadProblem>& problems) {
  if (secret_keys.empty()) return;
  const std::string path = secrets_file.empty() ? default_secrets_file() : secrets_file;
  Json file_values = Json::object();
  std::error_code ec;
  if (!path.empty() && fs::exists(path, ec)) {
    if (inside(content_dir, path)) {
      problems.push_back({path, "", "", "the secrets file must lie outside the content folder; not read"});
    } else if (std::string text; read_text(path, text)) {
      try {
        file_values = parse_json_with_comments(text);
        if (!file_values.is_object()) {
          problems.push_back({path, "", "", "the secrets file must hold a JSON object"});
          file_values = Json::object();
        }
      } catch (const Json::exception& e) {
        problems.push_back(invalid_json(path, e));
      }
    }
  }
  for (const auto& key : secret_keys) {
    if (const char* env = std::getenv(environment_name(key).c_str()); env && *env) values_[key] = std::string(env);
    else if (file_values.contains(key)) values_[key] = file_values[key];
  }
}

const Json* Settings::find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

// A value of another type is treated like a missing one, here and in the getters below: the caller
// gets the fallback and no problem is recorded.
std::string Settings::get_string(std::string_view key, std::string fallback) const {
  const Json* v = find(key);
  return v && v->is_string() ? v->get<std::string>() : fallback;
}

int Settings::get_int(std::string_view key, int fallback) const {
  const Json* v = find(key);
  int x = 0;
  return v && json_int(*v, x) ? x : fallback;
}

float Settings::get_float(std::string_view key, float fallback) const {
  const Json* v = find(key);
  float x = 0;
  return v && json_float(*v, x) ? x : fallback;
}

bool Settings::get_bool(std::string_view key, bool fallback) const {
  const Json* v = find(key);
  return v && v->is_boolean() ? v->get<bool>() : fallback;
}

// All or nothing: ["a", 1] gives an empty list, not just "a".
std::vector<std::string> Settings::get_strings(std::string_view key) const {
  std::vector<std::string> out;
  const Json* v = find(key);
  if (!v || !v->is_array()) return out;
  for (const auto& e : *v)
    if (e.is_string()) out.push_back(e.get<std::string>());
    else return {};
  return out;
}

// Names of secrets are included, as their values sit in the same map.
std::vector<std::string> Settings::keys() const {
  std::vector<std::string> out;
  for (const auto& [k, _] : values_) out.push_back(k);
  return out;
}

}  // namespace corv
