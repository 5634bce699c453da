// Whole decimal numbers read from content: what parses and what is a content error.
#include <gtest/gtest.h>

#include "platform/content/content_error.h"

namespace corv {
namespace {

TEST(ParseInt, WholeSignedDecimalsOnly) {
  const std::pair<const char*, int> good[] = {{"0", 0}, {"12", 12}, {"+7", 7}, {"-3", -3}, {"2147483647", 2147483647}};
  for (const auto& [text, value] : good) {
    SCOPED_TRACE(text);
    EXPECT_EQ(parse_int(text), value);
  }
  for (const char* bad : {"", "+", "-", "+-5", "++5", "1.5", " 1", "1 ", "0x10", "2147483648", "99999999999999999999"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(parse_int(bad), content_error);
  }
  EXPECT_EQ(number_after("obj12", 3), 12);
  EXPECT_THROW(number_after("obj", 3), content_error);
}

}  // namespace
}  // namespace corv
