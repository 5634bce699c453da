/*
 * Checks a named value of the running game against an expected text and words the reason when they
 * differ. expect tries the state fields first and reads the name as a node property only when no
 * field matches, so a field hides a property of the same name. An index is cut off for the lookup
 * and applied afterwards to the field's array.
 */
#include "driver/state_reader.h"

#include "driver/scene_state.h"
#include "platform/content/state_fields.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace corv {

namespace {

std::string in_quotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// "code_arr[7]" names element 7 of the field "code_arr"; -1 when the name has no index.
std::string_view split_index(std::string_view name, long long& index) {
  // Set first, so that each early return hands back the whole name as an unindexed one:
  // "code_arr[x]" is looked up as it stands.
  index = -1;
  const auto open = name.find('[');
  if (open == std::string_view::npos || name.empty() || name.back() != ']') return name;
  const std::string_view digits = name.substr(open + 1, name.size() - open - 2);
  // For "code_arr[7]" open is 8 and the size 11, which leaves one digit. The limit of nine digits
  // keeps std::stoll from overflowing.
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return name;
  index = std::stoll(std::string(digits));
  return name.substr(0, open);
}

// "Room/Door.text" -> node path "Room/Door", property "text"; false when the name is not of that form.
bool split_node_property(const std::string& name, std::string& path, std::string& prop) {
  // The last dot splits, so node names may contain dots themselves. path and prop are written only
  // on success.
  const auto dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0 || !is_node_property(std::string_view(name).substr(dot + 1))) return false;
  path = name.substr(0, dot);
  prop = name.substr(dot + 1);
  return true;
}

}  // namespace

const StateField* StateReader::find_field(std::string_view full_name) const {
  long long index;
  const std::string_view name = split_index(full_name, index);
  if (game_)
    if (const StateField* f = game_->find(name)) return f;
  return engine_.find(name);
}

bool StateReader::knows(const std::string& name) const {
  std::string path, prop;
  // A property name counts by its form alone; whether its node exists comes out only in expect.
  return find_field(name) || split_node_property(name, path, prop);
}

std::string StateReader::describe_missing(const std::string& path) const {
  const Node* at = &scene_.root();
  std::size_t pos = 0;
  // Walks down one name at a time: for "Room/Dor" with a Room but no Dor in it, the second step
  // stops and reports "Dor".
  while (pos <= path.size()) {
    std::size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    const std::string name = path.substr(pos, slash - pos);
    const Node* next = at->find_child(name);
    if (!next) {
      const std::string label = at->path().empty() ? at->name : at->path();
      const std::string parent = at == &scene_.root() ? "the root " + in_quotes(at->name) : in_quotes(label);
      return "no " + in_quotes(name) + " under " + parent;
    }
    at = next;
    pos = slash + 1;
  }
  return "no such node";
}

std::optional<Json> StateReader::node_property(const std::string& name, std::string& problem) const {
  std::string path, prop;
  // problem stays untouched here, which lets expect tell a name of another form from a property
  // that could not be read.
  if (!split_node_property(name, path, prop)) return std::nullopt;
  Node* node = path.empty() ? &scene_.root() : scene_.root().find(path);
  if (!node) {
    problem = "expected " + name + " but found " + describe_missing(path);
    return std::nullopt;
  }
  std::optional<Json> v = node_property_json(*node, prop, problem);
  if (!v) problem = "expected " + name + " but found " + problem;
  return v;
}

bool StateReader::expect(const std::string& name, const std::string& value, std::string& problem) const {
  const StateField* f = find_field(name);
  if (!f) {
    if (std::optional<Json> v = node_property(name, problem)) {
      if (match_state_value(*v, value)) return true;
      problem = "expected " + name + " to be " + value + " but found " + show_state_value(*v);
      return false;
    }
    if (problem.empty()) problem = "expected state field " + in_quotes(name) + " but found no such field";
    return false;
  }
  Json actual;
  // A field that throws fails this one expectation with its error text instead of passing the
  // exception to the caller.
  try {
    actual = f->value();
  } catch (const std::exception& e) {
    problem = "expected " + name + " to be " + value + " but found an error: " + e.what();
    return false;
  }
  long long index;
  split_index(name, index);
  if (index >= 0) {
    // With 5 entries, index 4 is the last good one and 7 is reported along with the count.
    if (!actual.is_array() || static_cast<std::size_t>(index) >= actual.size()) {
      problem = "expected " + name + " to be " + value + " but " + f->name + " has " +
                (actual.is_array() ? std::to_string(actual.size()) + " entries" : std::string("no entries"));
      return false;
    }
    const Json element = actual[static_cast<std::size_t>(index)];
    // An element is compared by the general rule; the field's own matches judges only the whole
    // value.
    if (match_state_value(element, value)) return true;
    problem = "expected " + name + " to be " + value + " but found " + show_state_value(element);
    return false;
  }
  if (f->matches(actual, value)) return true;
  problem = "expected " + name + " to be " + value + " but found " + show_state_value(actual);
  return false;
}

}  // namespace corv
