#pragma once
// The game's settings: a flat object of key -> JSON value read from the content folder's settings
// file, with typed getters. Keys declared secret (keys, tokens) never come from content: their
// values come from the environment (CORV_<KEY> in upper case) or from a secrets file outside the
// content folder ($XDG_CONFIG_HOME/corvanth/secrets.json, else ~/.config/corvanth/secrets.json).
// Keys that are the player's choice (the program that opens addresses) never come from content either:
// from the environment or the player's configuration file ($XDG_CONFIG_HOME/corvanth/config.json).
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/json.h"
#include "platform/content/scene_loader.h"

namespace corv {

class Settings {
 public:
  // Keys whose values are secret; the settings file may add more with "secret_keys": [...].
  std::set<std::string, std::less<>> secret_keys;
  // The secrets file; empty: the default location. Read only when outside the content folder.
  std::string secrets_file;
  // Keys only the player sets; a content settings file naming one is warned about and ignored.
  std::set<std::string, std::less<>> user_keys{"url_opener"};
  // The player's configuration file; empty: the default location.
  std::string user_config_file;

  // Reads `file` (content-relative, already checked) of `content_dir`, then the secrets.
  void load(const std::string& content_dir, const std::string& file, std::vector<LoadProblem>& problems);
  // Reads only the secrets (also when there is no settings file).
  void load_secrets(const std::string& content_dir, std::vector<LoadProblem>& problems);
  // Reads the player's keys from the environment and the configuration file.
  void load_user_keys(std::vector<LoadProblem>& problems);

  bool has(std::string_view key) const { return values_.find(key) != values_.end(); }
  const Json* find(std::string_view key) const;
  std::string get_string(std::string_view key, std::string fallback = {}) const;
  int get_int(std::string_view key, int fallback = 0) const;
  float get_float(std::string_view key, float fallback = 0) const;
  bool get_bool(std::string_view key, bool fallback = false) const;
  std::vector<std::string> get_strings(std::string_view key) const;  // a list of texts, else empty
  void set(std::string key, Json value) { values_[std::move(key)] = std::move(value); }
  std::vector<std::string> keys() const;

  // The environment variable of a secret key: "spreadsheet_api_key" -> "CORV_SPREADSHEET_API_KEY".
  static std::string environment_name(std::string_view key);
  static std::string default_secrets_file();
  static std::string default_user_config_file();

 private:
  std::map<std::string, Json, std::less<>> values_;
};

}  // namespace corv
