/*
 * Reads untrusted-shape JSON into reasons and text: parse turns exceptions into a message, and
 * read_text copies one member for GetArray.
 */
#include "core/JsonHelper.h"

namespace corv {

std::optional<Json> JsonHelper::parse(std::string_view document, std::string& reason) {
  // Each failure has to leave a reason, because GetArray tests only that string before it
  // dereferences the document.
  try {
    return parse_json_strict(document);
  } catch (const JsonTooDeep& e) {
    reason = e.what();
  } catch (const Json::parse_error& e) {
    reason = "not JSON (stopped at byte " + std::to_string(e.byte) + ")";
  } catch (const Json::exception&) {
    reason = "not JSON";
  }
  return std::nullopt;
}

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
