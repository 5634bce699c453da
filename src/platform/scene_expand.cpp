/*
 * Copies nodes unchanged: children passes each list entry through resolve, in order, and resolve
 * returns it as given.
 */
#include "platform/scene_expand.h"

namespace corv {

Json Expander::resolve(const Json& node, const std::string&) { return node; }

std::vector<Json> Expander::children(const Json& list, const std::string& parent_path) {
  std::vector<Json> out;
  for (const auto& c : list) out.push_back(resolve(c, parent_path));
  return out;
}

}  // namespace corv
