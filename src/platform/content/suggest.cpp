/*
 * Picks the known name closest to a mistyped one and words it as a hint that starts with a space,
 * ready to append to a message. nearest_name rejects candidates by length and digits before it
 * pays for the edit distance table. did_you_mean wraps its result, while did_you_mean_path follows
 * a node path to the first part that does not resolve and compares that part with the children
 * there. When nothing is near, the result is an empty string.
 */
#include "platform/content/suggest.h"

#include <algorithm>
#include <cctype>

#include "platform/scene/node.h"

namespace corv {

namespace {

// std::tolower is undefined for negative values other than EOF, so the char goes through unsigned
// char first.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// The name without its digits: names that differ only there are numbered siblings, not typos.
std::string without_digits(std::string_view name) {
  std::string out;
  for (char c : name)
    if (c < '0' || c > '9') out += c;
  return out;
}

// Edit distance with adjacent swaps (optimal string alignment), case-insensitive.
std::size_t distance(std::string_view a, std::string_view b) {
  const std::size_t n = a.size(), m = b.size();
  // d[i][j] is the distance between the first i characters of a and the first j of b; row 0 and
  // column 0 are pure insertions or deletions.
  std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
  for (std::size_t i = 0; i <= n; ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= m; ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= n; ++i)
    for (std::size_t j = 1; j <= m; ++j) {
      const std::size_t cost = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // A swap of neighbours counts as one edit: "paly" to "play" costs 1 here, where two
      // substitutions would cost 2.
      if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[n][m];
}

}  // namespace

std::string nearest_name(std::string_view wrong, const std::vector<std::string>& known) {
  // Names far longer than any identifier are not compared (the table grows with both lengths).
  constexpr std::size_t kLongest = 200;
  if (wrong.empty() || wrong.size() > kLongest) return {};
  // With 0 edits allowed, a one or two letter name can still match by case alone, as "hp" does
  // "HP".
  const std::size_t allowed = wrong.size() <= 2 ? 0 : wrong.size() <= 4 ? 1 : wrong.size() <= 8 ? 2 : 3;
  std::string best;
  std::size_t best_distance = allowed + 1;
  for (const auto& name : known) {
    if (name == wrong || name.size() > kLongest) continue;
    const std::size_t len_gap = name.size() > wrong.size() ? name.size() - wrong.size() : wrong.size() - name.size();
    // The length gap is a lower bound of the distance, so a larger gap cannot succeed. "door1" and
    // "door2" both reduce to "door" and are not offered for each other.
    if (len_gap > allowed || without_digits(name) == without_digits(wrong)) continue;
    const std::size_t d = distance(wrong, name);
    // Ties go to the alphabetically first name, so the order of `known` does not matter.
    if (d < best_distance || (d == best_distance && name < best)) {
      best = name;
      best_distance = d;
    }
  }
  return best;
}

std::string did_you_mean(std::string_view wrong, const std::vector<std::string>& known) {
  const std::string near = nearest_name(wrong, known);
  return near.empty() ? std::string() : " (did you mean " + near + "?)";
}

std::string did_you_mean_path(const Node& from, std::string_view path) {
  const Node* n = &from;
  std::string_view rest = path;
  std::string done;
  while (n) {
    const auto slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    // The remainder keeps its leading slash, so it can follow the replacement name directly.
    const std::string_view after = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    const Node* next = part == ".." ? n->parent() : part.empty() || part == "." ? n : n->find_child(part);
    if (!next) {
      std::vector<std::string> names;
      for (const auto& c : n->children()) names.push_back(c->name);
      const std::string near = nearest_name(part, names);
      if (near.empty()) return {};
      // For "menu/buton/label" with a child "button" under menu, this suggests
      // "menu/button/label"; the parts after the replaced one are not looked up.
      return " (did you mean " + done + near + std::string(after) + "?)";
    }
    done += std::string(part) + "/";
    n = next;
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return {};
}

}  // namespace corv
