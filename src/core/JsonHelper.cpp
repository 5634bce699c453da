#include "core/JsonHelper.h"

namespace corv {

bool JsonHelper::read_text(const Json& object, const char* name, std::string& out) {
  const auto it = object.find(name);
  if (it == object.end()) return true;
  if (it->is_string()) {
    out = it->get<std::string>();
  } else if (it->is_number()) {
    out = it->dump();
  } else if (it->is_null()) {
    out.clear();
  } else {
    return false;
  }
  return true;
}

}  // namespace corv
