#pragma once
// What a script's `expect state NAME VALUE` reads, for the script driver and the web build's test mode:
// a state field ("bar"), one element of one ("code_arr[7]") or a node's property ("Room/Door.text").
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/json.h"

namespace corv {

class Scene;
struct StateField;
class StateFields;

class StateReader {
 public:
  // `game` may be null; its fields come before the engine's of the same name.
  StateReader(Scene& scene, const StateFields& engine, const StateFields* game)
      : scene_(scene), engine_(engine), game_(game) {}

  // The field NAME names, with or without an index.
  const StateField* find_field(std::string_view name) const;
  // NAME is a field, an element of one or of the form PATH.PROP.
  bool knows(const std::string& name) const;
  // Whether NAME matches VALUE; false with `problem` ("expected ... but found ...").
  bool expect(const std::string& name, const std::string& value, std::string& problem) const;
  // Why `path` finds no node: the first name that is not there and its parent.
  std::string describe_missing(const std::string& path) const;

 private:
  std::optional<Json> node_property(const std::string& name, std::string& problem) const;

  Scene& scene_;
  const StateFields& engine_;
  const StateFields* game_;
};

}  // namespace corv
