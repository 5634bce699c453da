// The page's window-open line: only web addresses open, and no address can leave its string.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/services/host_page.h"

namespace corv::testing {
namespace {

// Appends one code point as one to four bytes, chosen by its size. The first byte carries the
// length mark and the top bits, each later byte six more bits: 0xe9 gives 0xc0 | 3 = C3, then 0x80
// | 0x29 = A9.
void append_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xc0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xe0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  }
}

// The value of the line's first string literal as a script reads it (\xHH and \uHHHH escapes,
// surrogate pairs joined), as UTF-8; fails the test on anything else after a backslash.
std::string first_string_value(const std::string& line) {
  const std::string head = "window.open('";
  EXPECT_EQ(line.rfind(head, 0), 0u) << line;
  std::string out;
  // Holds the first half of a surrogate pair until the next escape supplies the second; 0 means
  // that none is waiting.
  std::uint32_t high = 0;
  for (std::size_t i = head.size(); i < line.size(); ++i) {
    const char c = line[i];
    // The first bare quote ends the literal, so the rest must be exactly the fixed tail. A quote
    // from the address that was left unescaped would stop here too early and fail the comparison.
    if (c == '\'') {
      EXPECT_EQ(line.substr(i), "', '_blank');");
      return out;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    const bool u = line.at(i + 1) == 'u';
    EXPECT_TRUE(u || line.at(i + 1) == 'x') << line;
    const int digits = u ? 4 : 2;
    const auto cp = static_cast<std::uint32_t>(std::stoul(line.substr(i + 2, digits), nullptr, 16));
    // Steps over the letter and the digits; the loop's own increment covers the backslash. For
    // `\x27` that is 3 + 1 = 4 characters.
    i += 1 + digits;
    if (cp >= 0xd800 && cp < 0xdc00) {
      high = cp;
      continue;
    }
    // Joins a pair when a first half is waiting: D83D and DC26 give 0x10000 + (0x3d << 10) + 0x26
    // = 0x1F426. Otherwise the value stands for itself.
    append_utf8(out, high ? 0x10000 + ((high - 0xd800) << 10) + (cp - 0xdc00) : cp);
    high = 0;
  }
  ADD_FAILURE() << "the string is not closed: " << line;
  return out;
}

TEST(WindowOpenLine, KeepsTheAddressAsItsValueWithNothingThatEndsTheString) {
  const std::string cases[] = {
      "https://example.org/games/one?x=1&y=2#top",
      "http://example.org/it's",                             // a quote
      "http://example.org/a\\b\\\\'",                        // backslashes before a quote
      "http://example.org/line\nbreak\r\nand\ttab",          // line breaks
      "http://example.org/\xE2\x80\xA8sep\xE2\x80\xA9para",  // U+2028, U+2029
      "http://example.org/</script><script>alert(1)</script>",
      "http://example.org/\"double\" `tick` ${x}",
      "http://example.org/caf\xC3\xA9/\xF0\x9F\x90\xA6",  // e acute and a bird (outside the BMP)
      "HTTPS://EXAMPLE.ORG/",
  };
  for (const std::string& address : cases) {
    const auto line = window_open_line(address);
    ASSERT_TRUE(line) << address;
    EXPECT_EQ(first_string_value(*line), address);
    // The opening `window.open('` and the closing `', '_blank');` are 13 characters each, so this
    // leaves just the text between the quotes.
    const std::string inner = line->substr(13, line->size() - 13 - 13);
    // The raw text is searched because the decoded value would equal the address even with these
    // characters unescaped. Angle brackets count too, since `</script>` ends a script block in
    // HTML wherever it stands.
    for (const char bad : {'\'', '"', '\n', '\r', '<', '>', '`'})
      EXPECT_EQ(inner.find(bad), std::string::npos) << *line;
    // E2 80 are the first two bytes of both U+2028 and U+2029, so one search covers the two
    // separators.
    EXPECT_EQ(inner.find("\xE2\x80"), std::string::npos) << *line;
  }
}

TEST(WindowOpenLine, OpensOnlyWebAddresses) {
  for (const char* address : {"javascript:alert(1)", "JavaScript:alert(1)", "java\tscript:alert(1)",
                              "data:text/html,<script>alert(1)</script>", "file:///etc/passwd", " http://x/",
                              "vbscript:x", "//example.org/", "", "example.org"})
    EXPECT_FALSE(window_open_line(address)) << address;
}

TEST(WindowOpenLine, MalformedUtf8ReadsAsReplacementCharacters) {
  // C3 announces a two-byte character but "(" cannot continue it, so C3 alone is replaced and "("
  // is kept. FF is not valid anywhere in UTF-8.
  const auto line = window_open_line("http://x/\xC3(\xFF");
  ASSERT_TRUE(line);
  EXPECT_EQ(*line, "window.open('http://x/\\uFFFD(\\uFFFD', '_blank');");
}

}  // namespace
}  // namespace corv::testing
