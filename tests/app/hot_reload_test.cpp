// Reloading the content folder while a game runs: the changed scene is taken in place with the progress
// and the open room and view kept; content with errors leaves the game running with a notice. Played on a
// copy of the starter game, changed between two parts of a script.
#include "app/game_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/component_setup.h"
#include "app/content_watcher.h"
#include "app/starter_game.h"
#include "binary_run.h"
#include "core/Global.h"
#include "driver/script_driver.h"
#include "exploration/Menu_Script.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/services/draw_list.h"
#include "backends/backend_factories.h"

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

  void play_into_the_room() { play("frames 2\ntap Title/Play_Page/Play\ntap Title/inst/Start\n"); }
  // Into the room with the chest's close-up open.
  void play_into_the_close_up() {
    play_into_the_room();
    play("tap Bg1/zoom1\nwait 0.5\nexpect active Zoom/zoom1\n");
  }
  // In the room, with the menu opened by its settings button.
  void open_the_menu() {
    play_into_the_room();
    play("wait 0.5\ntap Menu/setting_btn\nwait 0.5\nexpect state menu_open true\n");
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

// The starter bar's four empty boxes are made once, however often the game is reloaded; the key's box
// comes after a reload during its flight, pick-ups are taken again, and the game plays to its end.
TEST_F(HotReload, ReloadsKeepTheBarAndAnItemInFlightReachesIt) {
  play_into_the_room();
  play("reload\nframes 2\nreload\nframes 2\nexpect state inv_arr 0,0,0,0\nexpect state bar [0,0,0,0]\n");
  play("tap Bg1/zoom1\nwait 0.5\n");
  open_the_lock();
  play("tap Bg1/obj1\nframes 10\nexpect state tween_val 1\nreload\nexpect state tween_val 1\n"
       "expect active tween_mc/1\nwait 1.1\nexpect state tween_val 0\nexpect inactive tween_mc/1\n"
       "expect state inv_arr 0,0,0,0,1\nexpect state bar [0,0,0,0,1]\nreload\nexpect state bar [0,0,0,0,1]\n"
       "drag inventory/Boxes/box1/1 Bg1/board1\nexpect state game_end true\nwait 6\nexpect active GameComplete\n");
  EXPECT_EQ(out.str().find("no new entry"), std::string::npos);
}

TEST_F(HotReload, AnOpenCloseUpStaysOpen) {
  play_into_the_close_up();
  // A changed text of the string table is shown after the reload.
  replace_in(game / "strings/en.json", "Turn the wheels to the code on the wall.", "Turn the wheels.");
  play("tap Zoom/zoom1/lock/d1\nwait 0.3\n"
       "reload\n"
       "expect state Zoom/zoom1/caption.text \"Turn the wheels.\"\n"
       "expect active Zoom/zoom1\nexpect state zoom true\nexpect state current_zoom 1\nexpect inactive Title\n");
  // The wheels keep the code entered so far (1 0 0): the rest of the code opens the lock.
  play("tap Zoom/zoom1/lock/d1\nwait 0.3\ntap Zoom/zoom1/lock/d1\nwait 0.3\ntap Zoom/zoom1/lock/d2\nwait 0.3\n"
       "tap Zoom/zoom1/lock/d3\nwait 0.3\ntap Zoom/zoom1/lock/d3\nwait 1.3\nexpect state code_arr[1] true\n"
       "expect inactive Zoom/zoom1\nexpect active Bg1/obj1\n");
}

// Where the scene draws the node at `path`: the centre of its drawn rectangle in reference pixels
// (origin at the centre of the 1280 x 720 canvas); none when it is not drawn.
std::optional<Vec2> drawn_at(Scene& scene, const std::string& path) {
  const Node* node = scene.root().find(path);
  for (const DrawItem& item : scene.build_draw_list().items)
    if (node && item.node == node && item.kind == DrawItem::Kind::rect)
      return item.transform.apply({item.local.x + item.local.w / 2, item.local.y + item.local.h / 2});
  return std::nullopt;
}

// The menu's settings button and walkthrough button as drawn: slid in (open) or out at the right edge.
void expect_menu_drawn(Scene& scene, bool open) {
  const std::optional<Vec2> settings = drawn_at(scene, "Menu/setting_btn");
  ASSERT_TRUE(settings);
  EXPECT_NEAR(settings->x, (open ? Menu_Script::kOpenX : Menu_Script::kClosedX) - 50, 0.5);
  const std::optional<Vec2> walkthrough = drawn_at(scene, "Menu/Walkthrough");
  if (open) {
    ASSERT_TRUE(walkthrough);
    EXPECT_NEAR(walkthrough->x, Menu_Script::kOpenX + 90, 0.5) << "within the window";
  } else {
    EXPECT_FALSE(walkthrough);
  }
}

TEST_F(HotReload, AnOpenMenuStaysOpenAndIsDrawnOpen) {
  open_the_menu();
  expect_menu_drawn(live->scene(), true);
  replace_in(game / "scene.json", "\"text\": \"?\"", "\"text\": \"Help\"");
  play("reload\nexpect state Menu/Walkthrough/on.text Help\n"
       "expect state menu_open true\nexpect state Menu.position [256,0,0]\n"
       "expect active Menu/Walkthrough\nexpect active Menu/setting_btn/close\nexpect inactive Menu/setting_btn/on\n");
  expect_menu_drawn(live->scene(), true);
  // One press of the settings button closes it, for the game and on the screen.
  play("tap Menu/setting_btn\nwait 0.5\nexpect state menu_open false\nexpect inactive Menu/Walkthrough\n");
  expect_menu_drawn(live->scene(), false);
}

TEST_F(HotReload, AMenuOpeningWhenReloadedEndsOpenAndTakesTaps) {
  play_into_the_room();
  play("wait 0.5\ntap Menu/setting_btn\nreload\nexpect state menu_open true\nexpect state Menu.position [256,0,0]\n"
       "expect state mouse_enabled true\n");
  expect_menu_drawn(live->scene(), true);
  play("wait 0.5\ntap Menu/setting_btn\nwait 0.5\nexpect state menu_open false\n");
  expect_menu_drawn(live->scene(), false);
}

TEST_F(HotReload, GatesHeldForACallUnderWayAreOpenAfterIt) {
  play_into_the_room();
  // As a scroll of the inventory column and a tap leave them, for 0.6 s and 0.3 s.
  Global::shared(live->scene()).i_box_move = false;
  Global::shared(live->scene()).mouse_enabled = false;
  play("reload\nexpect state i_box_move true\nexpect state mouse_enabled true\n");
}

TEST_F(HotReload, AMenuClosingWhenReloadedEndsClosed) {
  open_the_menu();
  play("tap Menu/setting_btn\nreload\nexpect state menu_open false\nexpect state Menu.position [639,0,0]\n"
       "expect inactive Menu/Walkthrough\nexpect inactive Menu/sfx_sound\nexpect active Menu/setting_btn/on\n");
  expect_menu_drawn(live->scene(), false);
  // One press opens it again.
  play("wait 0.5\ntap Menu/setting_btn\nwait 0.5\nexpect state menu_open true\nexpect active Menu/Walkthrough\n");
  expect_menu_drawn(live->scene(), true);
}

TEST_F(HotReload, ContentWithErrorsLeavesTheGameRunningWithANotice) {
  play_to_the_key();
  Scene* before = &live->scene();
  replace_in(game / "scene.json", "art/chest.svg", "art/chets.svg");
  // The first problem, with its place in the file, stays on the screen however long the game runs on.
  const std::string notice =
      "The changed content has 1 error; the game goes on as it was. scene.json:56:82: Bg1/zoom1/panel: "
      "Sprite.sprite: missing sprite file \\\"art/chets.svg\\\"";
  play("reload\n"
       "expect log chets.svg\n"
       "expect state notice \"" + notice + "\"\n"
       "expect active Bg1\nexpect state inv_arr 0,0,0,0,1\n"
       "wait 20\nexpect state notice \"" + notice + "\"\n");
  EXPECT_EQ(&live->scene(), before);
  // Broken again elsewhere, the notice names the new first problem: the place of the clue's text.
  replace_in(game / "scene.json", "art/chets.svg", "art/chest.svg");
  replace_in(game / "scene.json", "\"text\": \"3 1 2\"", "\"text\": [3, 1, 2]");
  play("reload\n");
  const std::string text = live->scene().notice().text();
  EXPECT_EQ(text, "The changed content has 1 error; the game goes on as it was. scene.json:51:103: Bg1/clue: Text.text: "
                  "expected a text, found [3,1,2]");
  replace_in(game / "scene.json", "\"text\": [3, 1, 2]", "\"text\": \"3 1 2\"");
  // Mended, it reloads.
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

TEST(ContentWatcher, LeavesOutTheDataFolderInsideTheContent) {
  testing::ScratchFolder scratch{"corv-watch"};
  const fs::path dir = scratch.path();
  fs::create_directories(dir / "save");
  std::ofstream(dir / "scene.json") << "{}";
  ContentWatcher watcher(dir.string(), (dir / "save").string());
  std::ofstream(dir / "save" / "Corvanth.txt") << "progress";
  EXPECT_FALSE(watcher.changed()) << "a save is not a change of the content";
  std::ofstream(dir / "scene.json") << "{\"root\": {}}";
  EXPECT_TRUE(watcher.changed());
}

}  // namespace
}  // namespace corv
