#pragma once
// "Did you mean ...?" for names a maker mistyped: the nearest known name by edit distance.
#include <string>
#include <string_view>
#include <vector>

namespace corv {

class Node;

// The known name nearest to `wrong` (letters swapped, added, dropped or changed, case ignored), or ""
// when none is near enough to be a likely typo.
std::string nearest_name(std::string_view wrong, const std::vector<std::string>& known);

// " (did you mean NAME?)", or "" when there is no near name.
std::string did_you_mean(std::string_view wrong, const std::vector<std::string>& known);

// For a node path that finds nothing from `from` ("a/b" down, ".." up, "." here): " (did you mean
// PATH?)" with its first missing name replaced by the nearest child's name, or "".
std::string did_you_mean_path(const Node& from, std::string_view path);

}  // namespace corv
