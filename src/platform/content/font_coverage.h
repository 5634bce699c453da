#pragma once
// Which characters a TrueType or OpenType font has glyphs for, read from its character map.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corv {

class FontCoverage {
 public:
  // Reads the font file's Unicode character map; false (with `error`) when it has none or is malformed.
  bool load(const std::string& file, std::string& error);
  // Reads a font held in memory.
  bool parse(std::string_view bytes, std::string& error);
  bool has(char32_t c) const;

 private:
  std::vector<std::pair<char32_t, char32_t>> ranges_;  // first, last covered; sorted
};

// "U+00DF ß"
std::string describe_code_point(char32_t c);

}  // namespace corv
