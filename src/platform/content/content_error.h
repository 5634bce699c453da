#pragma once
// A fault in the game's content (an index out of range, a name whose digits do not parse, a missing
// required object). Thrown by game code, caught by the engine at the boundary of the running handler.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace corv {

class content_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Checked element access for arrays indexed from content.
template <class Container>
decltype(auto) checked_at(Container& c, long long index, std::string_view what = "index") {
  if (index < 0 || static_cast<unsigned long long>(index) >= c.size())
    throw content_error(std::string(what) + " " + std::to_string(index) + " outside 0.." +
                        std::to_string(static_cast<long long>(c.size()) - 1));
  return c[static_cast<std::size_t>(index)];
}

// Parses a whole decimal signed 32-bit number; anything else is a content error.
int parse_int(std::string_view text, std::string_view what = "number");

// The digits of a name after its first `prefix_len` characters ("obj12" with 3 gives 12).
int number_after(std::string_view name, std::size_t prefix_len);

}  // namespace corv
