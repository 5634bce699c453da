#pragma once
// The comma-separated lists of scene data: condition lists ("obj3,code12") and removal lists ("5" or "5,7").
#include <string>
#include <string_view>
#include <vector>

namespace corv {

enum class ConditionKind { obj, seen, code, door, none };

struct ConditionEntry {
  std::string text;    // the entry as written, e.g. "code12"
  ConditionKind kind;  // by substring test in the order obj, seen, code, door
  int number;          // the flag index
};

// True for "" and "0": no condition, nothing to remove.
bool is_empty_list(std::string_view text);

// Splits a condition list into entries; the number of entry i is the (i + 1)-th piece of the text split
// on every run of non-digit characters. A missing or unparsable number is a content error.
std::vector<ConditionEntry> parse_condition_list(std::string_view text);

// The entries of a removal list as decimal numbers (content error when one does not parse).
std::vector<int> parse_removal_list(std::string_view text);

std::vector<std::string> split(std::string_view text, char separator);

}  // namespace corv
