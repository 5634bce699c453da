// Reloading the content folder while a game runs: the changed scene is taken in place with the progress
// and the open room and view kept; content with errors leaves the game running with a notice. Played on a
// copy of the starter game, changed between two parts of a script.
#include "app/game_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/component_setup.h"
#include "app/content_watcher.h"
#include "app/starter_game.h"
#include "binary_run.h"
#include "driver/script_driver.h"
#include "platform/scene/component_registry.h"
#include "platform/services/backend.h"

namespace corv {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void replace_in(const fs::path& p, const std::string& from, const std::string& to) {
  std::string text = read(p);
  const auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  std::ofstream(p) << text;
}

struct HotReload : ::testing::Test {
  testing::ScratchFolder scratch{"corv-reload"};
  fs::path game = scratch.path() / "game";
  ComponentRegistry registry;
  std::unique_ptr<Backend> backend;
  std::unique_ptr<LiveGame> live;
  std::unique_ptr<ScriptDriver> driver;
  std::ostringstream out;

  void SetUp() override {
    std::string error;
    ASSERT_TRUE(write_starter_game(game.string(), error)) << error;
    register_all_components(registry);
    BackendOptions options;
    options.content_dir = game.string();
    options.data_dir = (scratch.path() / "data").string();
    options.scripted = true;
    fs::create_directories(options.data_dir);
    backend = make_headless_backend(options, error);
    ASSERT_TRUE(backend) << error;
    live = std::make_unique<LiveGame>(
        SessionSetup{.content = game.string(), .services = backend->services(), .registry = &registry}, *backend);
    int errors = 0;
    ASSERT_TRUE(live->open(errors));
    GameSession& s = live->session();
    driver = std::make_unique<ScriptDriver>(s.game.scene(), *backend->scripted_input(), s.engine, out, &s.fields);
    live->on_reloaded = [this](GameSession& n) { driver->rebind(n.game.scene(), n.engine, &n.fields); };
    driver->set_reload([this](std::string&) {
      live->reload();
      return true;
    });
  }

  void play(const std::string& text) {
    const ScriptOutcome r = driver->run_text(text);
    EXPECT_EQ(r.status, ScriptStatus::passed) << r.message;
  }

  // Into the room with the chest's close-up open.
  void play_into_the_close_up() {
    play("frames 2\ntap Title/Play_Page/Play\ntap Title/inst/Start\ntap Bg1/zoom1\nwait 0.5\nexpect active Zoom/zoom1\n");
  }
  // The chest's code entered on its wheels (3 1 2), from 0 0 0.
  void open_the_lock() {
    play("tap Zoom/zoom1/lock/d1\nwait 0.3\ntap Zoom/zoom1/lock/d1\nwait 0.3\ntap Zoom/zoom1/lock/d1\nwait 0.3\n"
         "tap Zoom/zoom1/lock/d2\nwait 0.3\ntap Zoom/zoom1/lock/d3\nwait 0.3\ntap Zoom/zoom1/lock/d3\nwait 1.3\n"
         "expect state code_arr[1] true\n");
  }
  // The lock opened and the key taken: the close-up is closed, the key is in the bar.
  void play_to_the_key() {
    play_into_the_close_up();
    open_the_lock();
    play("tap Bg1/obj1\nwait 1.1\nexpect state inv_arr 0,0,0,0,1\n");
  }
};

TEST_F(HotReload, TheChangedSceneIsTakenWithTheProgressAndTheRoom) {
  play_to_the_key();
  Scene* before = &live->scene();
  replace_in(game / "scene.json", "\"text\": \"3 1 2\"", "\"text\": \"3  1  2\"");
  play("reload\n"
       "expect state Bg1/clue.text \"3  1  2\"\n"
       "expect active Bg1\nexpect inactive Title\nexpect state current_bg 1\nexpect active Bg1/zoom1/object\n"
       "expect state code_arr[1] true\nexpect state obj_arr[1] true\nexpect state inv_arr 0,0,0,0,1\n"
       "expect state bar [0,0,0,0,1]\nexpect active inventory/Boxes/box1/1\n"
       "expect log reloaded\n");
  EXPECT_NE(&live->scene(), before);
  // The reloaded game plays on to its end with the key from the bar.
  play("drag inventory/Boxes/box1/1 Bg1/board1\nexpect state game_end true\n");
}

TEST_F(HotReload, AnOpenCloseUpStaysOpen) {
  play_into_the_close_up();
  replace_in(game / "scene.json", "Turn the wheels to the code on the wall.", "Turn the wheels.");
  play("tap Zoom/zoom1/lock/d1\nwait 0.3\n"
       "reload\n"
       "expect state Zoom/zoom1/caption.text \"Turn the wheels.\"\n"
       "expect active Zoom/zoom1\nexpect state zoom true\nexpect state current_zoom 1\nexpect inactive Title\n");
  // The wheels start again from 0 (a puzzle's own state is not kept); the lock still opens.
  open_the_lock();
  play("expect inactive Zoom/zoom1\nexpect active Bg1/obj1\n");
}

TEST_F(HotReload, ContentWithErrorsLeavesTheGameRunningWithANotice) {
  play_to_the_key();
  Scene* before = &live->scene();
  replace_in(game / "scene.json", "art/chest.svg", "art/chets.svg");
  play("reload\n"
       "expect log chets.svg\n"
       "expect state notice \"The changed content has 1 error; the game goes on as it was (see the log).\"\n"
       "expect active Bg1\nexpect state inv_arr 0,0,0,0,1\n");
  EXPECT_EQ(&live->scene(), before);
  // Mended, it reloads.
  replace_in(game / "scene.json", "art/chets.svg", "art/chest.svg");
  play("reload\nexpect active Bg1\nexpect state notice \"\"\nexpect state inv_arr 0,0,0,0,1\n");
  EXPECT_NE(&live->scene(), before);
}

TEST(ContentWatcher, SeesFilesChangedAddedAndRemoved) {
  testing::ScratchFolder scratch{"corv-watch"};
  const fs::path dir = scratch.path();
  fs::create_directories(dir / "art");
  std::ofstream(dir / "scene.json") << "{}";
  ContentWatcher watcher(dir.string());
  EXPECT_FALSE(watcher.changed());
  std::ofstream(dir / "scene.json") << "{\"root\": {}}";
  EXPECT_TRUE(watcher.changed());
  EXPECT_FALSE(watcher.changed()) << "once a change";
  std::ofstream(dir / "art" / "a.svg") << "<svg/>";
  EXPECT_TRUE(watcher.changed());
  fs::remove(dir / "art" / "a.svg");
  EXPECT_TRUE(watcher.changed());
  EXPECT_FALSE(watcher.changed());
}

}  // namespace
}  // namespace corv
