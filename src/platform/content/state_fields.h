#pragma once
// Named views of the running game's state for tools and end-to-end tests: the script driver prints
// them with `dump-state` and checks them with `expect state NAME VALUE`. The game adds its fields.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/json.h"

namespace corv {

// True when `actual` matches the expected text written in a script.
using StateMatcher = std::function<bool(const Json& actual, std::string_view expected)>;

struct StateField {
  std::string name;
  std::function<Json()> value;
  StateMatcher matches;  // never empty once added (match_state_value by default)
};

class StateFields {
 public:
  // Adds or replaces a field. Names are single words; "tree" is taken by the scene tree.
  void add(std::string name, std::function<Json()> value, StateMatcher matches = {});
  const StateField* find(std::string_view name) const;
  const std::vector<StateField>& all() const { return fields_; }
  std::vector<std::string> names() const;
  // Every field's current value, by name.
  Json snapshot() const;

 private:
  std::vector<StateField> fields_;
};

// The default matcher. A text value equals the expected text as written (or the expected JSON string);
// anything else equals the expected text read as JSON, numbers within 1e-4 of each other.
bool match_state_value(const Json& actual, std::string_view expected);
// How a value appears in messages: text as it stands, anything else as compact JSON.
std::string show_state_value(const Json& value);

}  // namespace corv
