#pragma once
// JSON for documents of the game and content: nlohmann-json, with comments allowed where we read content.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace corv {

using Json = nlohmann::json;

// Nesting deeper than this is refused while parsing, before copying or walking a value could
// exhaust the stack.
inline constexpr int kMaxJsonDepth = 256;

// Thrown for nesting deeper than kMaxJsonDepth; a Json::exception, so it is caught with parse errors.
class JsonTooDeep : public Json::exception {
 public:
  JsonTooDeep();
};

// Parses text that may contain // and /* */ comments, in time linear in its size. Throws
// Json::exception (invalid or too deeply nested JSON). Keys found twice in one object are listed in
// `duplicates` as JSON pointers ("/root/children/2/name"); the last value counts.
Json parse_json_with_comments(std::string_view text, std::vector<std::string>* duplicates = nullptr);

// Parses strict JSON (no comments), as read from the network, with the same depth limit. Throws
// Json::exception.
Json parse_json_strict(std::string_view text);

}  // namespace corv
