/*
 * Parses decimal numbers strictly, turning text that does not fit into a content_error that quotes
 * it.
 */
#include "platform/content/content_error.h"

#include <charconv>

namespace corv {

int parse_int(std::string_view text, std::string_view what) {
  int value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // std::from_chars refuses a leading plus, so it is skipped here; the last condition below then
  // keeps "+-5" from passing as -5.
  const bool plus = first != last && *first == '+';
  if (plus) ++first;
  auto [ptr, ec] = std::from_chars(first, last, value);
  // ptr != last refuses trailing text such as "12a".
  if (text.empty() || ec != std::errc() || ptr != last || (plus && first != last && *first == '-'))
    throw content_error(std::string(what) + " \"" + std::string(text) + "\" is not a decimal number");
  return value;
}

int number_after(std::string_view name, std::size_t prefix_len) {
  if (name.size() <= prefix_len)
    throw content_error("name \"" + std::string(name) + "\" has no number after its first " +
                        std::to_string(prefix_len) + " characters");
  return parse_int(name.substr(prefix_len), "number in name \"" + std::string(name) + "\"");
}

}  // namespace corv
