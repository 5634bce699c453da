// The maker's tools in the desktop window, on the starter game: F3 draws the developer overlay above the
// game (off until pressed), an unreadable save is told to the player in a notice drawn in the window, and
// a reload draws changed art.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/component_setup.h"
#include "app/game_session.h"
#include "binary_run.h"
#include "driver/script_driver.h"
#include "sdl_fixture.h"

#ifdef CORV_HAVE_SDL

namespace corv::testing {
namespace {

namespace fs = std::filesystem;

const std::string kOffscreen = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";

struct DesktopTools : ::testing::Test {
  ScratchFolder scratch{"corv-tools-desktop"};
  fs::path game = scratch.path() / "game";

  void SetUp() override { ASSERT_EQ(run_corvanth({"--new", game.string()}, scratch.path()).code, 0); }

  RunResult play(const std::string& name, const std::string& script, const fs::path& data) {
    const fs::path file = scratch.path() / name;
    std::ofstream(file) << script;
    return run_corvanth({"--content", game.string(), "--data-dir", data.string(), "--script", file.string()},
                        scratch.path(), kOffscreen);
  }
  std::string shot(const char* name) const { return (scratch.path() / name).string(); }
};

TEST_F(DesktopTools, F3DrawsTheOverlayOverTheGame) {
  const RunResult r = play("f3.script",
                           "frames 2\ntap Title/Play_Page/Play\ntap Title/inst/Start\nwait 0.5\n"
                           "tap Bg1/zoom1\nwait 0.5\ntap Zoom/zoom1/lock/d2\nwait 0.3\n"
                           "screenshot " + shot("off.png") + "\n"
                           "key f3\nframes 1\nscreenshot " + shot("on.png") + "\n",
                           scratch.path() / "data");
  ASSERT_EQ(r.code, 0) << r.err;
  Picture off(shot("off.png")), on(shot("on.png"));
  ASSERT_TRUE(off.loaded() && on.loaded());
  // The wheel d2 (110 x 140 at the centre) is under the pointer: outlined in yellow; d1 beside it in cyan
  // (both a little see-through).
  const Rgba under{255, 217, 51}, outline{64, 242, 255};
  EXPECT_TRUE(on.at(640, 290).near(under, 25)) << on.at(640, 290);
  EXPECT_TRUE(on.at(446, 360).near(outline, 25)) << on.at(446, 360);
  EXPECT_FALSE(off.at(640, 290).near(under, 40)) << "off until F3";
  EXPECT_FALSE(off.at(446, 360).near(outline, 40));
  // The text panel darkens the top left corner.
  const Rgba o = off.at(300, 20), n = on.at(300, 20);
  EXPECT_LT(n.r + n.g + n.b, o.r + o.g + o.b) << o << " " << n;
}

TEST_F(DesktopTools, AnUnreadableSaveIsANoticeInTheWindow) {
  const fs::path data = scratch.path() / "data";
  fs::create_directories(data);
  std::ofstream(data / "Corvanth.txt") << "not a save";
  const RunResult r = play("notice.script",
                           "frames 2\ntap Title/Play_Page/Play\ntap Title/inst/Start\nwait 1\n"
                           "screenshot " + shot("notice.png") + "\nwait 6\nscreenshot " + shot("gone.png") + "\n",
                           data);
  ASSERT_EQ(r.code, 0) << r.err;
  Picture shown(shot("notice.png")), gone(shot("gone.png"));
  ASSERT_TRUE(shown.loaded() && gone.loaded());
  // Its gold border and dark panel at the bottom of the canvas, gone once its time is up.
  const Rgba border{217, 184, 115}, panel{41, 35, 28};
  EXPECT_TRUE(shown.at(640, 606).near(border, 25)) << shown.at(640, 606);
  EXPECT_TRUE(shown.at(200, 650).near(panel, 25)) << shown.at(200, 650);
  EXPECT_FALSE(gone.at(640, 606).near(border, 25)) << gone.at(640, 606);
}

TEST_F(DesktopTools, AReloadDrawsTheChangedArt) {
  use_offscreen_drivers();
  ComponentRegistry registry;
  register_all_components(registry);
  BackendOptions options;
  options.content_dir = game.string();
  options.data_dir = (scratch.path() / "data").string();
  options.scripted = true;
  options.log_level = LogLevel::error;
  fs::create_directories(options.data_dir);
  std::string error;
  std::unique_ptr<Backend> backend = make_desktop_backend(options, error);
  ASSERT_TRUE(backend) << error;
  LiveGame live(SessionSetup{.content = game.string(), .services = backend->services(), .registry = &registry}, *backend);
  int errors = 0;
  ASSERT_TRUE(live.open(errors));
  std::ostringstream out;
  GameSession& s = live.session();
  ScriptDriver driver(s.game.scene(), *backend->scripted_input(), s.engine, out, &s.fields);
  live.on_reloaded = [&driver](GameSession& n) { driver.rebind(n.game.scene(), n.engine, &n.fields); };
  driver.set_reload([&live](std::string&) { return live.reload(); });
  driver.set_screenshot([&backend](const std::string& file, std::string& e) { return backend->save_screenshot(file, e); });
  auto play = [&driver](const std::string& text) {
    const ScriptOutcome r = driver.run_text(text);
    ASSERT_EQ(r.status, ScriptStatus::passed) << r.message;
  };

  play("frames 2\ntap Title/Play_Page/Play\ntap Title/inst/Start\nwait 0.5\nscreenshot " + shot("before.png") + "\n");
  // The wall's top colour becomes green.
  const fs::path room = game / "art" / "room.svg";
  std::string svg = read_text(room);
  const auto at = svg.find("#c9b48f");
  ASSERT_NE(at, std::string::npos);
  svg.replace(at, 7, "#20a040");
  std::ofstream(room) << svg;
  play("reload\nframes 1\nscreenshot " + shot("after.png") + "\nexpect active Bg1\n");

  Picture before(shot("before.png")), after(shot("after.png"));
  ASSERT_TRUE(before.loaded() && after.loaded());
  const Rgba wall_before = before.at(300, 8), wall_after = after.at(300, 8);
  EXPECT_TRUE(wall_before.near({201, 180, 143}, 12)) << wall_before;
  EXPECT_TRUE(wall_after.near({32, 160, 64}, 12)) << wall_after;
}

}  // namespace
}  // namespace corv::testing

#endif  // CORV_HAVE_SDL
