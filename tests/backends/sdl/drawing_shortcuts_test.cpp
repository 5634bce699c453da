// The desktop renderer's shortcuts (drawing straight into the window, copying opaque backdrops without
// blending, keeping a capture whose picture has not changed) draw the built-in game's frames pixel for
// pixel as plain drawing does (a frame texture, every sprite blended, every capture copied). The colours
// are compared: the window has no alpha channel, and the frame texture's own alpha (254 where blending
// rounded it down) is never shown.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/content_location.h"
#include "binary_run.h"
#include "sdl_fixture.h"

#ifdef CORV_HAVE_SDL

namespace corv::testing {
namespace {

const std::string kFrames = CORV_TEST_DATA "/frames/builtin_frames.script";

// Runs the frames script in a folder of its own; false (with the reason) when it did not pass.
::testing::AssertionResult draw_frames(const std::filesystem::path& folder, bool plain) {
  std::filesystem::create_directories(folder);
  const std::string env = "cd " + shell_quote(folder.string()) + " && env CORV_PLAIN_DRAWING=" + (plain ? "1" : "0") +
                          " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_DATA_HOME=/nonexistent/corvanth-test" +
                          " XDG_CACHE_HOME=" + shell_quote((folder / "cache").string());
  const RunResult r =
      run_corvanth({"--script", kFrames, "--data-dir", (folder / "data").string(), "--log-level", "error"}, folder, env);
  if (r.code != 0) return ::testing::AssertionFailure() << "exit " << r.code << ": " << r.err;
  return ::testing::AssertionSuccess();
}

TEST(DrawingShortcuts, BuiltInGameFramesMatchPlainDrawingPixelForPixel) {
  if (builtin_content_dir().empty()) GTEST_SKIP() << "no built-in content";
  ScratchFolder scratch{"corv-shortcuts"};
  const auto plain = scratch.path() / "plain", shortcuts = scratch.path() / "shortcuts";
  ASSERT_TRUE(draw_frames(plain, true));
  ASSERT_TRUE(draw_frames(shortcuts, false));

  int frames = 0;
  for (const auto& entry : std::filesystem::directory_iterator(plain)) {
    if (entry.path().extension() != ".png") continue;
    const std::string name = entry.path().filename().string();
    Picture a(entry.path().string()), b((shortcuts / name).string());
    ASSERT_TRUE(a.loaded() && b.loaded()) << name;
    ASSERT_EQ(a.width(), b.width()) << name;
    ASSERT_EQ(a.height(), b.height()) << name;
    int differing = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) {
        const Rgba p = a.at(x, y), q = b.at(x, y);
        if (p.r == q.r && p.g == q.g && p.b == q.b) continue;
        if (differing++ == 0) first_x = x, first_y = y;
      }
    EXPECT_EQ(differing, 0) << name << ": first at " << first_x << "," << first_y << " " << a.at(first_x, first_y)
                            << " against " << b.at(first_x, first_y);
    ++frames;
  }
  EXPECT_EQ(frames, 12) << "every screenshot of the script";
}

}  // namespace
}  // namespace corv::testing

#endif  // CORV_HAVE_SDL
