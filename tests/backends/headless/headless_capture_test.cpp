// The headless capture ends a request on the next presented frame.
#include <gtest/gtest.h>

#include "backends/headless/headless_capture.h"

namespace corv::testing {
namespace {

TEST(HeadlessCaptureTest, RequestEndsOnTheNextFrame) {
  HeadlessCapture c;
  std::string error;
  EXPECT_TRUE(c.ended());
  EXPECT_FALSE(c.available());
  EXPECT_FALSE(c.save_png("x.png", error));
  int done = 0;
  c.request([&] { ++done; });
  c.request([&] { ++done; });
  EXPECT_FALSE(c.ended());
  EXPECT_EQ(done, 0);
  c.frame_presented();
  EXPECT_TRUE(c.ended());
  EXPECT_TRUE(c.available());
  EXPECT_EQ(done, 2);
  c.frame_presented();
  EXPECT_EQ(done, 2);
  EXPECT_EQ(c.requests, 2);
}

}  // namespace
}  // namespace corv::testing
