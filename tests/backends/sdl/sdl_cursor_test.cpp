// Pointer cursor images on the desktop: set from the scene, software mode drawn over the frame.
#include <gtest/gtest.h>

#include "platform/content/assets.h"
#include "sdl_fixture.h"

namespace corv::testing {
namespace {

TEST(SdlCursorTest, SceneCursorReachesTheWindowAndMissingImagesAreLoggedOnce) {
  SdlFixture f;
  ASSERT_TRUE(f.backend);
  SpriteRef square{std::make_shared<SpriteAsset>(SpriteAsset{"square.svg", 16, 16})};
  f.scene->set_cursor(&square, {3, 4}, false);
  EXPECT_EQ(f.backend->renderer().cursor().image(), "square.svg");
  EXPECT_FALSE(f.backend->renderer().cursor().software());
  f.scene->set_cursor(&square, {3, 4}, true);
  EXPECT_TRUE(f.backend->renderer().cursor().software());
  // Runs a frame while the software cursor is set, so that drawing it over the frame is exercised
  // as well.
  f.frames();
  // A null sprite takes the image away, and the stored name becomes empty.
  f.scene->set_cursor(nullptr, {}, false);
  EXPECT_EQ(f.backend->renderer().cursor().image(), "");

  SpriteRef missing{std::make_shared<SpriteAsset>(SpriteAsset{"nope.svg", 16, 16})};
  f.scene->set_cursor(&missing, {}, false);
  // Clearing in between makes the next call a real change of image. The missing file is therefore
  // met twice, and the single error shows that the failure is remembered.
  f.scene->set_cursor(nullptr, {}, false);
  f.scene->set_cursor(&missing, {}, false);
  int errors = 0;
  for (const auto& line : f.scene->log().lines()) errors += line.text.find("nope.svg") != std::string::npos;
  EXPECT_EQ(errors, 1);
}

}  // namespace
}  // namespace corv::testing
