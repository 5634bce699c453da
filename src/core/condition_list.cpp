/*
 * Cuts the comma-separated lists of scene data into entries and numbers. A condition list is split
 * twice, at commas and at runs of non-digits, and the two results are paired by position, which
 * relies on one run of digits in each entry. A removal list needs the commas only, and parse_int
 * takes each entry whole.
 */
#include "core/condition_list.h"

#include <cctype>

#include "platform/content/content_error.h"

namespace corv {

bool is_empty_list(std::string_view text) { return text.empty() || text == "0"; }

// Empty pieces are kept: "" gives one empty string and "5," gives "5" and "", so the result holds
// at least one entry.
std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    out.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

namespace {

// Pieces of the text between runs of non-digit characters; a leading run gives an empty first piece.
std::vector<std::string> digit_pieces(std::string_view text) {
  std::vector<std::string> out;
  std::string current;
  bool in_separator = false;
  for (char ch : text) {
    if (std::isdigit(static_cast<unsigned char>(ch))) {
      current += ch;
      in_separator = false;
    } else if (!in_separator) {
      out.push_back(current);
      current.clear();
      in_separator = true;
    }
  }
  // Text that ends in a non-digit adds no last piece, so "obj" gives only the empty leading one.
  if (!in_separator) out.push_back(current);
  return out;
}

ConditionKind kind_of(std::string_view entry) {
  if (entry.find("obj") != std::string_view::npos) return ConditionKind::obj;
  if (entry.find("seen") != std::string_view::npos) return ConditionKind::seen;
  if (entry.find("code") != std::string_view::npos) return ConditionKind::code;
  if (entry.find("door") != std::string_view::npos) return ConditionKind::door;
  return ConditionKind::none;
}

}  // namespace

std::vector<ConditionEntry> parse_condition_list(std::string_view text) {
  const std::vector<std::string> entries = split(text, ',');
  const std::vector<std::string> numbers = digit_pieces(text);
  std::vector<ConditionEntry> out;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Piece 0 is what stands before the first digit, hence the + 1: "obj3,code12" gives "", "3",
    // "12", and entry 1 takes 12.
    if (i + 1 >= numbers.size())
      throw content_error("condition list \"" + std::string(text) + "\": entry \"" + entries[i] + "\" has no number");
    out.push_back({entries[i], kind_of(entries[i]), parse_int(numbers[i + 1], "condition number")});
  }
  return out;
}

std::vector<int> parse_removal_list(std::string_view text) {
  std::vector<int> out;
  for (const std::string& entry : split(text, ',')) out.push_back(parse_int(entry, "item number"));
  return out;
}

}  // namespace corv
