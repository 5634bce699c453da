// The title page (new game, warning, instructions, resume) and the in-game menu.
#include <gtest/gtest.h>

#include <fstream>

#include "backends/headless/headless_capture.h"
#include "core/save_stream.h"
#include "exploration/Menu_Script.h"
#include "exploration/Title.h"
#include "rooms_fixture.h"

namespace corv::testing {
namespace {

// Checks the ways from the title page into a game, and the menu that slides open during play, by
// tapping through the rooms_title fixture. Progress has to be written to the data folder before
// start(), whose first frames load it and decide whether Resume is offered and whether Play warns
// first. MenuTest starts a new game before each test, because the menu is shown only then. The
// menu's slide takes 0.3 s and ignores taps meanwhile, so its tests wait at least that long
// between taps.
void write_progress(const RoomsGame& g) {
  SaveData saved = SaveData::fresh();
  saved.code_arr[12] = true;
  saved.resume = true;
  const auto bytes = write_save_stream(saved);
  std::ofstream(g.save_path(), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// True only if the node and all its parents are active. Where a test needs the node's own flag
// alone, it asks active_self() instead.
bool shown(RoomsGame& g, const std::string& path) { return g.at(path).active_in_hierarchy(); }

TEST(TitleTest, FreshInstallPlayGoesStraightToTheInstructionsThenStartsBackgroundOne) {
  RoomsGame g("rooms_title");
  g.start();
  EXPECT_FALSE(shown(g, "Title/Play_Page/Resume"));
  // True means that no warning is due: a fresh install starts this way, while saved progress
  // starts at false and makes the first Play warn.
  EXPECT_TRUE(Title::shared(g.scene()).alert_display);
  // Only the range is checked, 5000 included and 15000 excluded.
  EXPECT_GE(g.S().Score, 5000);
  EXPECT_LT(g.S().Score, 15000);
  EXPECT_FALSE(shown(g, "Title/ProgressBar"));
  EXPECT_TRUE(g.at("Game_Popup").active_self());
  EXPECT_EQ(g.at("Game_Popup").local_position.y, 800);

  g.tap("Title/Play_Page/Play");
  EXPECT_TRUE(shown(g, "Title/inst"));
  EXPECT_FALSE(shown(g, "Title/Play_Page"));
  EXPECT_FALSE(shown(g, "Title/Play_Page/Alert"));
  g.tap("Title/inst/Start");
  EXPECT_FALSE(g.at("Title").active_self());
  // ItemsGame::start switches on these same five nodes by hand, so a change to what a new game
  // shows has to be made there as well.
  for (const char* path : {"Menu", "Bg1", "black", "inventory", "inventory/Boxes"}) EXPECT_TRUE(shown(g, path)) << path;
  EXPECT_EQ(g.plays("sounds/music.wav"), 1);
}

// With saved progress: the warning first, then confirm or cancel.
TEST(TitleTest, SavedProgressWarnsOnceAndANewGameResets) {
  // progress_kept is true only for resume; both ways through Play must end in a reset.
  struct Case {
    const char* name;
    std::vector<std::string> taps;
    bool progress_kept;
  };
  const Case cases[] = {
      {"confirm", {"Title/Play_Page/Play", "Title/Play_Page/Alert/Yes", "Title/inst/Start"}, false},
      {"cancel, play again",
       {"Title/Play_Page/Play", "Title/Play_Page/Alert/No", "Title/Play_Page/Play", "Title/inst/Start"},
       false},
      {"resume", {"Title/Play_Page/Resume"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoomsGame g("rooms_title");
    // Has to come before start(), or the game would begin as a fresh install without a Resume
    // button.
    write_progress(g);
    g.start();
    ASSERT_TRUE(shown(g, "Title/Play_Page/Resume"));
    EXPECT_FALSE(Title::shared(g.scene()).alert_display);
    for (std::size_t i = 0; i < c.taps.size(); ++i) {
      g.tap(c.taps[i]);
      // Only the first Play warns. In the cancel case the Play at i = 2 goes straight to the
      // instructions, and without that the Start tap after it would find its button hidden.
      if (c.taps[i] == "Title/Play_Page/Play" && i == 0) {
        EXPECT_TRUE(shown(g, "Title/Play_Page/Alert")) << "the warning comes first";
        EXPECT_FALSE(shown(g, "Title/inst"));
      }
      if (c.taps[i] == "Title/Play_Page/Alert/No") {
        EXPECT_FALSE(shown(g, "Title/Play_Page/Alert"));
      }
    }
    EXPECT_FALSE(g.at("Title").active_self());
    EXPECT_TRUE(shown(g, "Bg1"));
    // Code 12 is set only in the written save, so it survives exactly when that progress was
    // resumed.
    EXPECT_EQ(g.S().code_arr[12], c.progress_kept);
    EXPECT_EQ(g.S().resume, c.progress_kept);
    EXPECT_EQ(g.log().contains("Data reset complete!"), !c.progress_kept);
    EXPECT_EQ(g.plays("sounds/music.wav"), 1);
  }
}

TEST(TitleTest, PlatformBranches) {
  for (PlatformKind platform : {PlatformKind::desktop, PlatformKind::web, PlatformKind::android}) {
    SCOPED_TRACE(platform_name(platform));
    RoomsGame g("rooms_title", platform);
    // A reference to the fixture's own list, so calls made by the later taps appear in it.
    auto& calls = g.record_global("play_web_ad");
    g.start();
    const bool android = platform == PlatformKind::android;
    EXPECT_EQ(shown(g, "Title/ProgressBar"), android);
    EXPECT_EQ(g.at("Title/Android_Title Banner").active_self(), !android);
    EXPECT_EQ(g.at("inventory/Android_banner").active_self(), !android);
    g.tap("Title/Play_Page/Play");
    g.tap("Title/inst/Start");
    EXPECT_EQ(calls.size(), platform == PlatformKind::web ? 1u : 0u) << "the web build asks the page for an ad";
  }
}

TEST(TitleTest, TheCarouselIsAskedForItsStartPositionAndTheBannerCloses) {
  RoomsGame g("rooms_title");
  g.load(false);
  // Added between loading and the first frames, because the carousel is asked for its position
  // during start-up.
  auto& carousel = g.at("Game_Popup/Scroll View/Viewport/Content").add_component<EntryRecorder>();
  g.frames(2);
  EXPECT_EQ(carousel.calls, (std::vector<std::string>{"pos_set"}));
  // Takes the banner's first component, so the handler has to stay on that one if others are added
  // to the node.
  g.at("Title/Android_Title Banner").components()[0]->call_handler("close_title_banner");
  EXPECT_FALSE(g.at("Title/Android_Title Banner").active_self());
}

TEST(TitleTest, MouseDownSavesACaptureAsSomeLevel) {
  RoomsGame g("rooms_title");
  g.start();
  HeadlessCapture capture;
  g.scene().services().capture = &capture;
  // Called directly rather than through a tap. It only files the request; the picture's name is
  // recorded once a frame is presented.
  g.at("Title").get_component<Title>()->MouseDown();
  EXPECT_EQ(capture.requests, 1);
  capture.frame_presented();
  EXPECT_EQ(capture.saved, (std::vector<std::string>{(g.data.path() / "SomeLevel.png").string()}));
  EXPECT_TRUE(g.log().contains("screen capture \"SomeLevel\" not saved")) << "the headless backend draws no picture";
}

// ---- the menu -----------------------------------------------------------------------------------

struct MenuTest : ::testing::Test {
  RoomsGame g{"rooms_title"};
  void SetUp() override {
    g.start();
    g.tap("Title/Play_Page/Play");
    g.tap("Title/inst/Start");
  }
  // The panel slides along x between kClosedX and kOpenX, and kOpenX is the smaller of the two.
  float menu_x() { return g.at("Menu").local_position.x; }
};

TEST_F(MenuTest, SettingsSlidesTheMenuOpenAndShutWithItsGates) {
  const int saves = g.counting.writes;
  g.tap("Menu/setting_btn");
  EXPECT_TRUE(g.S().menu_open) << "open at once";
  EXPECT_FALSE(g.S().mouse_enabled);
  EXPECT_EQ(Menu_Script::shared(g.scene()).clk_enab, 1);
  EXPECT_EQ(g.counting.writes, saves + 1);
  EXPECT_EQ(g.plays("sounds/click.wav"), 1);
  EXPECT_FALSE(shown(g, "Menu/setting_btn/on"));
  EXPECT_TRUE(shown(g, "Menu/setting_btn/close"));
  for (const char* b : {"Menu/Walkthrough", "Menu/bg_sound", "Menu/sfx_sound"}) EXPECT_TRUE(shown(g, b)) << b;
  EXPECT_GT(menu_x(), Menu_Script::kOpenX);

  g.tap("Menu/setting_btn");  // within the 0.3 s: ignored
  EXPECT_TRUE(shown(g, "Menu/setting_btn/close"));
  // Once the slide is over, the panel stands exactly at kOpenX and both gates, mouse_enabled and
  // clk_enab, are open again.
  g.seconds(0.3);
  EXPECT_FLOAT_EQ(menu_x(), Menu_Script::kOpenX);
  EXPECT_TRUE(g.S().mouse_enabled);
  EXPECT_EQ(Menu_Script::shared(g.scene()).clk_enab, 0);

  g.tap("Menu/setting_btn");
  EXPECT_TRUE(shown(g, "Menu/setting_btn/on"));
  EXPECT_FALSE(shown(g, "Menu/setting_btn/close"));
  // The flag is set when opening begins but cleared only when closing ends. Controls that refuse
  // presses while the menu is open therefore stay blocked during both slides.
  EXPECT_TRUE(g.S().menu_open) << "still open while the panel slides back";
  g.seconds(0.15);
  EXPECT_TRUE(g.S().menu_open);
  // 0.15 + 0.2 = 0.35 s, just past the 0.3 s of the slide.
  g.seconds(0.2);
  EXPECT_FALSE(g.S().menu_open);
  EXPECT_FLOAT_EQ(menu_x(), Menu_Script::kClosedX);
  for (const char* b : {"Menu/Walkthrough", "Menu/bg_sound", "Menu/sfx_sound"}) EXPECT_FALSE(shown(g, b)) << b;
  // Three taps were made but only two accepted; the one during the slide saved nothing.
  EXPECT_EQ(g.counting.writes, saves + 2);
}

TEST_F(MenuTest, MusicAndSoundTogglesWorkOnTheAudio) {
  g.tap("Menu/setting_btn");
  g.seconds(0.4);
  g.tap("Menu/bg_sound");
  EXPECT_TRUE(shown(g, "Menu/bg_sound/off"));
  EXPECT_FALSE(shown(g, "Menu/bg_sound/on"));
  EXPECT_EQ(g.base.audio.count("stop", "sounds/music.wav"), 1);
  g.seconds(0.4);
  g.tap("Menu/bg_sound");
  EXPECT_FALSE(shown(g, "Menu/bg_sound/off"));
  // The first play came from starting the game, the second from switching the music back on.
  EXPECT_EQ(g.plays("sounds/music.wav"), 2);
  g.seconds(0.4);

  // Counted before the toggle, so the tap that turns the effects off has to be silent as well.
  const int clicks = g.plays("sounds/click.wav");
  g.tap("Menu/sfx_sound");
  EXPECT_FALSE(g.S().vfx_sound);
  EXPECT_TRUE(shown(g, "Menu/sfx_sound/off"));
  g.seconds(0.4);
  g.tap("Menu/setting_btn");
  EXPECT_EQ(g.plays("sounds/click.wav"), clicks) << "sound effects are off";
  g.seconds(0.4);
  // The settings tap above closed the menu and hid its buttons, so it has to be opened again
  // before sfx_sound can be tapped.
  g.tap("Menu/setting_btn");
  g.seconds(0.4);
  g.tap("Menu/sfx_sound");
  EXPECT_TRUE(g.S().vfx_sound);
  EXPECT_TRUE(shown(g, "Menu/sfx_sound/on"));
}

TEST(MenuWalkthroughTest, OffersTheRewardedWalkthroughOrOpensThePage) {
  for (PlatformKind platform : {PlatformKind::desktop, PlatformKind::web, PlatformKind::android}) {
    SCOPED_TRACE(platform_name(platform));
    RoomsGame g("rooms_title", platform);
    g.start();
    EntryRecorder& ads = g.recorder("ads");
    g.global().EMP_Script = &ads;
    g.tap("Title/Play_Page/Play");
    g.tap("Title/inst/Start");
    g.tap("Menu/setting_btn");
    g.seconds(0.4);
    g.press("Menu/Walkthrough");
    // The button's own scale is 2, so the shrink is measured against that and not against 1.
    EXPECT_LT(g.at("Menu/Walkthrough").local_scale.x, 2.0f) << "shrinks while pressed";
    g.release("Menu/Walkthrough");
    g.seconds(0.2);
    EXPECT_FLOAT_EQ(g.at("Menu/Walkthrough").local_scale.x, 2.0f);
    // Android offers the rewarded ad; the web and the desktop, which have none, open the page.
    const bool android = platform == PlatformKind::android;
    EXPECT_EQ(ads.calls, android ? std::vector<std::string>{"ShowRewardedAds"} : std::vector<std::string>{});
    EXPECT_EQ(g.base.app.opened,
              android ? std::vector<std::string>{} : std::vector<std::string>{"https://walkthrough.example/corvanth"});
  }
}

TEST(TitleMenuCheckTest, MissingTitleAndMenuPiecesAreReported) {
  RoomsGame g("rooms_title");
  g.load(false);
  std::vector<LoadProblem> problems = run_room_checks(g.scene());
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front().format();

  g.scene().destroy(g.at("Menu/bg_sound/off"));
  // This and the next line destroy only the component and leave the node, which gives a different
  // finding from the missing object above.
  g.scene().destroy(*g.at("Title").get_component<Title>());
  g.scene().destroy(*g.at("Menu/sfx_sound").get_component<Menu_Script>());
  problems = run_room_checks(g.scene());
  std::vector<std::string> lines;
  // format() leaves out the severity, so it is put in front here. All three findings must be
  // warnings, not errors.
  for (const auto& p : problems) lines.push_back(std::string(p.error ? "error " : "warning ") + p.format());
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                "warning scene.json: Title: -: has no Title component: the title page's buttons have no handlers",
                "warning scene.json: Canvas: -: missing object \"Menu/bg_sound/off\": the menu will not work",
                "warning scene.json: Menu/sfx_sound: -: has no Menu_Script component: the button does nothing"}));
}

}  // namespace
}  // namespace corv::testing
