#pragma once
// JSON for documents of the game and content: nlohmann-json, with comments allowed where we read content.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace corv {

using Json = nlohmann::json;

// Parses text that may contain // and /* */ comments. Throws Json::parse_error.
inline Json parse_json_with_comments(std::string_view text) {
  return Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
}

}  // namespace corv
