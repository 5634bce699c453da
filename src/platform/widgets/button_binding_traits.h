#pragma once
// Scene-file reader for a button's bindings:
//   [{"target": "path" | null, "component": "Class" (optional), "handler": "name",
//     "argument": 3 | 1.5 | true | "text" | {"node": "path"} (optional)}, ...]
#include <string>
#include <vector>

#include "platform/content/fields.h"
#include "platform/widgets/button.h"

namespace corv {

template <>
struct FieldTraits<std::vector<ButtonBinding>> {
  static std::string type_name() { return "list of button bindings"; }
  static void read(std::vector<ButtonBinding>& out, const Json& j, FieldContext& ctx);
  static void remap(std::vector<ButtonBinding>& v, const NodeMapper& map);
};
}  // namespace corv
