/*
 * Keeps a list of named callbacks that read the running state, and compares such values with text
 * from a script. add() keeps names unique and gives each field a matcher; callers look a field up
 * to use both, or take all values at once with snapshot().
 */
#include "platform/content/state_fields.h"

#include <cmath>
#include <stdexcept>

namespace corv {

void StateFields::add(std::string name, std::function<Json()> value, StateMatcher matches) {
  if (name.empty() || name == "tree" || name.find_first_of(" \t") != std::string::npos)
    throw std::invalid_argument("bad state field name \"" + name + "\"");
  if (!matches) matches = match_state_value;
  for (auto& f : fields_)
    if (f.name == name) {
      // Replaced in place, so the field keeps its position in the list.
      f.value = std::move(value);
      f.matches = std::move(matches);
      return;
    }
  fields_.push_back({std::move(name), std::move(value), std::move(matches)});
}

// The pointer leads into the vector, so a later add() may leave it dangling.
const StateField* StateFields::find(std::string_view name) const {
  for (const auto& f : fields_)
    if (f.name == name) return &f;
  return nullptr;
}

std::vector<std::string> StateFields::names() const {
  std::vector<std::string> out;
  for (const auto& f : fields_) out.push_back(f.name);
  return out;
}

Json StateFields::snapshot() const {
  Json out = Json::object();
  for (const auto& f : fields_) out[f.name] = f.value();
  return out;
}

namespace {

// Numbers compare as doubles at any depth: 0.3333 equals 1/3 (about 3.3e-5 apart), and 1 equals
// 1.0.
bool json_close(const Json& a, const Json& b) {
  if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) <= 1e-4;
  if (a.is_array() && b.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!json_close(a[i], b[i])) return false;
    return true;
  }
  if (a.is_object() && b.is_object()) {
    // With equal sizes, finding each key of a in b proves that both have the same keys.
    if (a.size() != b.size()) return false;
    for (auto it = a.begin(); it != a.end(); ++it) {
      auto other = b.find(it.key());
      if (other == b.end() || !json_close(*it, *other)) return false;
    }
    return true;
  }
  return a == b;
}

}  // namespace

bool match_state_value(const Json& actual, std::string_view expected) {
  // Compared as written first, since a plain word such as hello is not JSON and would fail to
  // parse below.
  if (actual.is_string() && actual.get_ref<const std::string&>() == expected) return true;
  Json want;
  try {
    want = parse_json_with_comments(expected);
  } catch (const Json::exception&) {
    return false;
  }
  return json_close(actual, want);
}

std::string show_state_value(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  return value.dump();
}

}  // namespace corv
