// The desktop build end to end: the built binary plays a script on a fixture content folder in an
// SDL window (the offscreen driver, and a real X server under Xvfb when there is one), saves a
// screenshot, and the pixels show what the taps did, the sprite, the text and the letterbox bars.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/content_location.h"
#include "binary_run.h"
#include "sdl_fixture.h"

#ifdef CORV_HAVE_SDL

namespace corv::testing {
namespace {

namespace fs = std::filesystem;

const std::string kFixture = CORV_TEST_DATA "/desktop_fixture";

const Rgba kBackdrop{0x20, 0x30, 0x40}, kLamp{0xf0, 0xc0, 0x20}, kSwitch{0x30, 0x70, 0xc0}, kRed{0xd0, 0x20, 0x20},
    kGreen{0x20, 0xc0, 0x40}, kBar{0, 0, 0};

bool have_program(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Where a point of the 1280 x 720 reference canvas lands in a window that matches its width.
struct WindowMap {
  int width = 1280, height = 720;
  float scale() const { return static_cast<float>(width) / 1280.0f; }
  int x(float wx) const { return static_cast<int>(static_cast<float>(width) / 2 + wx * scale()); }
  int y(float wy) const { return static_cast<int>(static_cast<float>(height) / 2 - wy * scale()); }
};

struct DesktopE2eTest : ::testing::Test {
  ScratchFolder scratch{"corv-desktop"};
  fs::path dir = scratch.path();

  // Runs the binary; `prefix` goes before it (an environment or a wrapper such as xvfb-run).
  RunResult run(const std::vector<std::string>& args, const std::string& prefix) {
    return run_corvanth(args, dir, prefix);
  }
  static std::string offscreen() {
    return "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_DATA_HOME=/nonexistent/corvanth-test";
  }
  std::string write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
  std::string taps(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "tap Switch\n";
    return write("taps" + std::to_string(n) + ".script", s + "frames 1\n");
  }
  std::vector<std::string> play(const std::string& script, const std::string& shot, const std::string& window = "") {
    std::vector<std::string> args{"--content", kFixture, "--data-dir", (dir / "data").string(), "--script", script,
                                  "--screenshot", shot, "--log-level", "error"};
    if (!window.empty()) {
      args.push_back("--window");
      args.push_back(window);
    }
    return args;
  }
};

// A white-ish pixel inside a rectangle of the picture (text is anti-aliased, so look for its core).
bool has_ink(const Picture& p, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (p.at(x, y).near({255, 255, 255}, 40)) return true;
  return false;
}

// Checks a screenshot of the fixture: the lamp lit or not, the switch, both halves of the badge,
// the caption's ink, and black bars above and below the canvas when the window is taller than 16:9.
void check_picture(const std::string& path, WindowMap m, bool lamp_on) {
  Picture p(path);
  ASSERT_TRUE(p.loaded()) << path << ": " << IMG_GetError();
  ASSERT_EQ(p.width(), m.width);
  ASSERT_EQ(p.height(), m.height);
  const struct {
    const char* what;
    float x, y;
    Rgba colour;
  } spots[] = {
      {"lamp", 300, 100, lamp_on ? kLamp : kBackdrop},
      {"lamp edge", 300 + 110, 100 - 110, lamp_on ? kLamp : kBackdrop},
      {"backdrop", 0, 0, kBackdrop},
      {"switch", -400, -150, kSwitch},
      {"badge left half", -440, 180, kRed},
      {"badge right half", -360, 180, kGreen},
      {"outside the badge", -400, 260, kBackdrop},
  };
  for (const auto& s : spots)
    EXPECT_TRUE(p.at(m.x(s.x), m.y(s.y)).near(s.colour, 8))
        << s.what << " at " << m.x(s.x) << "," << m.y(s.y) << ": " << p.at(m.x(s.x), m.y(s.y)) << " not " << s.colour;
  EXPECT_TRUE(has_ink(p, m.x(-150), m.y(-280), m.x(150), m.y(-320))) << "the caption";
  const int bar = (m.height - static_cast<int>(720 * m.scale())) / 2;
  if (bar > 2) {
    EXPECT_TRUE(p.at(m.width / 2, bar / 2).near(kBar, 2)) << "top bar: " << p.at(m.width / 2, bar / 2);
    EXPECT_TRUE(p.at(m.width / 2, m.height - bar / 2).near(kBar, 2)) << "bottom bar";
    EXPECT_TRUE(p.at(m.width / 2, bar + 3).near(kBackdrop, 8)) << "the canvas starts below the bar";
  }
}

TEST_F(DesktopE2eTest, ScriptedTapsShowInTheScreenshotOnTheOffscreenDriver) {
  const struct {
    int taps;
    const char* window;
    WindowMap map;
    bool lamp_on;
  } cases[] = {
      {3, "", {1280, 720}, false},
      {2, "", {1280, 720}, true},
      {1, "800x800", {800, 800}, false},
      {4, "960x900", {960, 900}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.taps) + " taps, window " + c.window);
    const std::string shot = (dir / ("shot" + std::to_string(c.taps) + ".png")).string();
    const RunResult r = run(play(taps(c.taps), shot, c.window), offscreen());
    ASSERT_EQ(r.code, 0) << r.err;
    check_picture(shot, c.map, c.lamp_on);
  }
}

TEST_F(DesktopE2eTest, TheFixtureScriptPassesAlsoAsAndroidAndAFailingOneNamesItsLine) {
  const std::string shot = (dir / "toggle.png").string();
  const RunResult r = run(play(kFixture + "/toggle.script", shot), offscreen());
  ASSERT_EQ(r.code, 0) << r.err;
  check_picture(shot, {}, false);

  const std::string bad = write("bad.script", "tap Switch\nexpect active Lamp\n");
  const RunResult f = run(play(bad, (dir / "bad.png").string()), offscreen());
  EXPECT_EQ(f.code, 1);
  EXPECT_NE(f.err.find(bad + ":2: expected \"Lamp\" active but found it inactive"), std::string::npos) << f.err;
  EXPECT_FALSE(fs::exists(dir / "bad.png")) << "no screenshot after a failed script";

  std::vector<std::string> android = play(kFixture + "/toggle.script", (dir / "android.png").string());
  android.insert(android.end(), {"--platform", "android"});
  const RunResult a = run(android, offscreen());
  ASSERT_EQ(a.code, 0) << "the Android preview plays in the desktop window: " << a.err;
  check_picture((dir / "android.png").string(), {}, false);
}

TEST_F(DesktopE2eTest, TheSameScriptPassesInARealWindowUnderXvfb) {
  if (!have_program("xvfb-run") || !have_program("Xvfb")) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string shot = (dir / "x11.png").string();
  // Mesa and the X libraries keep allocations until exit; leak reports from them say nothing of ours.
  const std::string prefix =
      "xvfb-run -a -s '-screen 0 1600x1000x24' env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "
      "ASAN_OPTIONS=detect_leaks=0 XDG_DATA_HOME=/nonexistent/corvanth-test";
  const RunResult r = run(play(kFixture + "/toggle.script", shot), prefix);
  ASSERT_EQ(r.code, 0) << r.err;
  check_picture(shot, {}, false);
}

TEST_F(DesktopE2eTest, ThePlayCommandStartsWithTheBuiltInContent) {
  if (builtin_content_dir().empty()) GTEST_SKIP() << "the built-in content (scene/scene.json) is not there yet";
  const std::string shot = (dir / "game.png").string();
  // The sample promotion documents are local files: the popup opens at once and slides in for 0.5 s.
  const RunResult r =
      run({"--frames", "60", "--screenshot", shot, "--data-dir", (dir / "data").string(), "--log-level", "error"},
          offscreen());
  ASSERT_EQ(r.code, 0) << r.err;
  Picture p(shot);
  ASSERT_TRUE(p.loaded()) << IMG_GetError();
  EXPECT_EQ(p.width(), 1280);
  EXPECT_EQ(p.height(), 720);
  bool drawn = false;
  for (int y = 0; y < p.height() && !drawn; y += 16)
    for (int x = 0; x < p.width() && !drawn; x += 16) drawn = !p.at(x, y).near(kBar, 2);
  EXPECT_TRUE(drawn) << "the first frames draw something";
}

}  // namespace
}  // namespace corv::testing

#endif  // CORV_HAVE_SDL
