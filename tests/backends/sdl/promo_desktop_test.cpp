// The built-in game's popup in the desktop build: its icons are read by libcurl from the content
// folder, decoded by SDL_image and drawn from the pictures made at run time.
#include <gtest/gtest.h>

#include "app/content_location.h"
#include "binary_run.h"
#include "sdl_fixture.h"

#ifdef CORV_HAVE_SDL

namespace corv::testing {
namespace {

const std::string kScripts = CORV_TEST_DATA "/promo_scripts";
const std::string kOffscreen =
    "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_DATA_HOME=/nonexistent/corvanth-test";

TEST(PromoDesktop, PopupOpensByItselfWithItsIconsAndClosesToTheTitle) {
  if (builtin_content_dir().empty()) GTEST_SKIP() << "no built-in content";
  ScratchFolder scratch{"corv-promo-desktop"};
  const std::string shot = (scratch.path() / "popup.png").string();  // written by the script
  const RunResult closed = run_corvanth({"--script", kScripts + "/popup_opens_by_itself.script", "--data-dir",
                                         (scratch.path() / "data").string(), "--log-level", "error"},
                                        scratch.path(), kOffscreen);
  ASSERT_EQ(closed.code, 0) << closed.err;

  // Open: the centred page shows the third game's icon (a dark green tile with a pale, shaded
  // crescent). The script steps game time, so the popup has slid into place however fast the frames
  // are drawn.
  const RunResult open = run_corvanth({"--script", kScripts + "/popup_open_screenshot.script", "--data-dir",
                                       (scratch.path() / "data2").string(), "--log-level", "error"},
                                      scratch.path(), "cd " + shell_quote(scratch.path().string()) + " && " + kOffscreen);
  ASSERT_EQ(open.code, 0) << open.err;
  Picture p(shot);
  ASSERT_TRUE(p.loaded());
  int tile = 0, crescent = 0, samples = 0;
  for (int y = 250; y < 490; y += 6)
    for (int x = 520; x < 760; x += 6) {
      const Rgba c = p.at(x, y);
      ++samples;
      tile += c.g > c.r + 15 && c.g > c.b && c.g < 90 ? 1 : 0;
      crescent += c.g > 150 && c.r > 130 && c.b > 120 ? 1 : 0;
    }
  EXPECT_GT(tile, samples / 3) << "the icon's tile";
  EXPECT_GT(crescent, samples / 20) << "the icon's emblem";
}

}  // namespace
}  // namespace corv::testing

#endif  // CORV_HAVE_SDL
