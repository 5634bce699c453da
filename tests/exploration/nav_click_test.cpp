// Background navigation (arrows, jump controls, clue lists) and the click controls of rooms and views.
#include <gtest/gtest.h>

#include <fstream>

#include "core/save_stream.h"
#include "exploration/Bg_Enter.h"
#include "exploration/Bgmove.h"
#include "exploration/Click_fun.h"
#include "platform/widgets/text_label.h"
#include "rooms_fixture.h"

namespace corv::testing {
namespace {

// Plays the rooms_nav fixture by taps and passing time, then checks what turning between
// backgrounds and using the click controls leave in the shared state, the scene, the log, the
// sounds and the number of saves. NavGame walks from the title page into background 1, and
// ClickTest builds on it for the controls of rooms and views. An accepted release shuts a gate for
// 0.2 s, so a test has to let that time pass before its next tap can count. The content check at
// the end works on a scene that is loaded but has run no frames.
struct NavGame : RoomsGame {
  explicit NavGame(PlatformKind platform = PlatformKind::desktop) : RoomsGame("rooms_nav", platform) {}
  // From the title page into background 1.
  void enter() {
    // start() has to come first: it swaps in the counting file service, so the tests that compare
    // g.counting.writes see every save from here on.
    start();
    tap("Title/Play_Page/Play");
    tap("Title/inst/Start");
    frames();  // the background's first-live step
  }
  Node& left() { return at("inventory/left_arw"); }
  Node& right() { return at("inventory/right_arw"); }
  // Reads 1 from an accepted press until the turn's 0.2 s are over, and stays 0 when the press is
  // refused.
  int bgmove_enable() { return Bgmove::shared(scene()).bgmove_enable; }
};

TEST(BackgroundNavigationTest, ArrowsShowTheNeighboursAndTurnWithTheBackground) {
  NavGame g;
  g.enter();
  EXPECT_EQ(g.right().sort_order, 10) << "arrows draw above the backgrounds";
  struct Step {
    int bg;
    bool left_shown, right_shown;
    float left_rot, right_rot;
  };
  // Backgrounds 1 and 3 are the ends of the row, so each lacks one arrow. The angle given for a
  // hidden arrow is a filler that is never compared.
  const Step steps[] = {{1, false, true, 0, 0}, {2, true, true, 180, 90}, {3, true, false, 270, 90}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.bg);
    EXPECT_EQ(g.S().current_bg, s.bg);
    EXPECT_TRUE(g.at("Bg" + std::to_string(s.bg)).active_self());
    EXPECT_EQ(g.left().active_self(), s.left_shown);
    EXPECT_EQ(g.right().active_self(), s.right_shown);
    // For a hidden arrow the expected value is the arrow's own angle, so the check passes whatever
    // it is. On background 1 this skips the left arrow, on background 3 the right one.
    EXPECT_EQ(g.left().local_rotation.z, s.left_shown ? s.left_rot : g.left().local_rotation.z);
    EXPECT_EQ(g.right().local_rotation.z, s.right_shown ? s.right_rot : g.right().local_rotation.z);
    EXPECT_TRUE(g.S().resume);
    if (s.right_shown) {
      g.tap("inventory/right_arw");
      // Checked before any wait: the old background goes at the release itself, while the 0.2 s
      // below only reopen the gate for the next pass.
      EXPECT_FALSE(g.at("Bg" + std::to_string(s.bg)).active_self());
      g.seconds(0.2);
    }
  }
  // Two turns were made, 1 to 2 and 2 to 3; background 3 has no right arrow to tap.
  EXPECT_EQ(g.plays("sounds/remove.wav"), 2) << "Bgmove_snd once a turn";
  EXPECT_TRUE(g.log().contains("current_bg3"));
  g.tap("inventory/left_arw");
  EXPECT_EQ(g.S().current_bg, 2);
  // The label ends in background 2's clue list, the same clues 3 and 7 that the clue test finds
  // marked there.
  EXPECT_EQ(g.at("testing_mc/clue").get_component<TextLabel>()->text, "Hint Showing-3,7");
}

TEST(BackgroundNavigationTest, PressGates) {
  NavGame g;
  g.enter();
  // The menu is open: the press is ignored.
  g.S().menu_open = true;
  // Both halves of this tap must do nothing: with bgmove_enable left at 0 the release has no press
  // to complete.
  g.tap("inventory/right_arw");
  EXPECT_EQ(g.S().current_bg, 1);
  EXPECT_EQ(g.bgmove_enable(), 0);
  // Pressed before the menu opened: the release still turns.
  g.S().menu_open = false;
  // The menu is tested on the press only. Once bgmove_enable is 1 the release turns the
  // background, even with menu_open set in between.
  g.press("inventory/right_arw");
  EXPECT_EQ(g.bgmove_enable(), 1);
  g.seconds(0.1);
  EXPECT_FLOAT_EQ(g.right().local_scale.x, 0.9f) << "shrinks while pressed";
  g.S().menu_open = true;
  g.release("inventory/right_arw");
  EXPECT_EQ(g.S().current_bg, 2);
  // Cleared so that the refusal of the next tap can come only from the 0.2 s gate and not from the
  // menu.
  g.S().menu_open = false;
  // A second turn within 0.2 s is ignored.
  g.tap("inventory/right_arw");
  EXPECT_EQ(g.S().current_bg, 2);
  g.seconds(0.2);
  // The end of the gate resets three things together: the press flag, the mouse and the arrow's
  // scale. If one stayed behind, later presses would be refused or the arrow would stay small.
  EXPECT_EQ(g.bgmove_enable(), 0);
  EXPECT_TRUE(g.S().mouse_enabled);
  EXPECT_FLOAT_EQ(g.right().local_scale.x, 1.0f);
  g.tap("inventory/right_arw");
  EXPECT_EQ(g.S().current_bg, 3);
}

TEST(BackgroundNavigationTest, CluesAreMarkedOncePerRunAndBadPiecesAreSkipped) {
  NavGame g;
  g.enter();
  const int saves = g.counting.writes;
  g.tap("inventory/right_arw");
  g.frames();  // the first-live step
  EXPECT_TRUE(g.S().seen_arr[3]);
  EXPECT_TRUE(g.S().seen_arr[7]);
  // Background 2 lists clues 3 and 7, which makes 1 + 2 = 3 saves.
  EXPECT_EQ(g.counting.writes, saves + 3) << "the activation's save and one per clue";
  g.seconds(0.2);
  g.tap("inventory/left_arw");
  g.seconds(0.2);
  // Unmarked by hand, so that a second run of the first-live step would show up as the clue being
  // marked again.
  g.S().seen_arr[3] = false;
  // Taken after the return to background 1, so the saves of that turn are not counted. The visit
  // that follows adds only the activation's save.
  const int again = g.counting.writes;
  g.tap("inventory/right_arw");
  g.frames();
  EXPECT_FALSE(g.S().seen_arr[3]) << "the first-live step runs once per run";
  EXPECT_EQ(g.counting.writes, again + 1);
  g.seconds(0.2);

  const int errors = g.errors();
  g.tap("inventory/right_arw");  // Bg3: " 5 , x, 200,,6"
  g.frames();
  EXPECT_TRUE(g.S().seen_arr[5]);
  EXPECT_TRUE(g.S().seen_arr[6]);
  // The list splits into five pieces. 5 and 6 are accepted, spaces around them included, and x,
  // 200 and the empty piece between the two commas give one error each.
  EXPECT_EQ(g.errors(), errors + 3);
  EXPECT_TRUE(g.log().contains("content error on \"Bg3\" seen_true: \"200\" is not a clue number 0..104; skipped"));
  EXPECT_TRUE(g.log().contains("content error on \"Bg3\" seen_true: \"\" is not a clue number"));
  EXPECT_TRUE(g.S().Bg_Entered);
}

TEST(BackgroundNavigationTest, JumpControlsTurnToTheirNumberAndABadOneChangesNothing) {
  NavGame g;
  g.enter();
  // Three ways to fail: no digits after the first three characters, a number without a background,
  // and a name shorter than three characters.
  for (const char* name : {"jmpx", "jmp9", "jm"}) {
    SCOPED_TRACE(name);
    Node& bad = add_box(g.at("Bg1"), name, {-300, 200}, {60, 60});
    bad.add_component<Bgmove>();
    g.frames();
    const int errors = g.errors();
    g.tap(std::string("Bg1/") + name);
    EXPECT_EQ(g.errors(), errors + 1);
    EXPECT_EQ(g.S().current_bg, 1);
    EXPECT_TRUE(g.at("Bg1").active_self()) << "the room stays shown";
    EXPECT_TRUE(g.S().mouse_enabled);
    EXPECT_EQ(g.bgmove_enable(), 0) << "the arrows are not left pressed";
    // The next control is put on the same spot, so this one has to be gone before that spot is
    // tapped again.
    g.scene().destroy(bad);
    g.frames();
  }
  // No 0.2 s wait is needed here, because the failed jumps left the gate open. The number is taken
  // from the name, so this goes from background 1 to 3 without passing 2.
  g.tap("Bg1/jmp3");
  EXPECT_EQ(g.S().current_bg, 3);
  EXPECT_TRUE(g.at("Bg3").active_self());
}

TEST(BackgroundNavigationTest, ABackgroundShownBeforeTheSaveIsLoadedDoesNotOverwriteIt) {
  NavGame g;
  SaveData saved = SaveData::fresh();
  // A fresh save has this code unset, so the flag tells the stored progress from a default state
  // written over it.
  saved.code_arr[12] = true;
  saved.resume = true;
  const auto bytes = write_save_stream(saved);
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the game loads.
  std::ofstream(g.save_path(), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  g.load(false);
  g.at("Bg1").set_active(true);  // content that shows a room at start-up
  g.frames(2);
  EXPECT_TRUE(g.log().contains("progress not saved: the save file has not been loaded yet"));
  EXPECT_TRUE(g.S().code_arr[12]);
  // Memory alone would not prove it: the file is read back too, since an early save would have
  // replaced it with default progress.
  std::ifstream in(g.save_path(), std::ios::binary);
  const std::vector<std::uint8_t> now{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_TRUE(read_save_stream(now).data->code_arr[12]);
}

TEST(BackgroundNavigationTest, TheBannerAndTheCaptureAreAskedForByName) {
  NavGame g;
  g.start();
  EntryRecorder& ads = g.recorder("ads");
  EntryRecorder& shots = g.recorder("shots");
  // Set before the new game starts, because background 1 asks for its banner when it is first
  // shown.
  g.global().EMP_Script = &ads;
  g.global().MyScreenShot = &shots;
  g.tap("Title/Play_Page/Play");
  g.tap("Title/inst/Start");
  g.frames(3);
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"ShowBannerAds"}));
  // A capture is asked for again while the game runs, at least once for each of the three frames.
  // Only a lower bound is checked, as the taps may add more.
  EXPECT_GE(shots.calls.size(), 3u);
  g.tap("inventory/right_arw");
  g.seconds(0.2);
  g.tap("inventory/left_arw");
  // Background 1 gave the first call and background 2 the second; coming back to 1 adds none.
  EXPECT_EQ(ads.calls.size(), 2u) << "once per background per run";
}

// ---- click controls ------------------------------------------------------------------------------

struct ClickTest : ::testing::Test {
  NavGame g;
  void SetUp() override {
    g.enter();
    g.S().popup_loaded = true;  // shows the popup button
    // Setting popup_loaded shows nothing by itself; frames have to run before the popup button can
    // be tapped.
    g.seconds(0.2);
  }
  // One flag shared by all the click controls of the scene, which is why a press on one can block
  // another. It is 1 from an accepted press until 0.2 s after the release.
  int clk_enable() { return Click_fun::shared(g.scene()).clk_enable; }
};

TEST_F(ClickTest, OneActionPerGateAndEveryAcceptedReleaseSaves) {
  for (const char* control :
       {"inventory/share", "inventory/sound", "inventory/elsewhere", "inventory/i_btn/ipanel_up"}) {
    SCOPED_TRACE(control);
    const int saves = g.counting.writes;
    g.press(control);
    EXPECT_TRUE(g.at(std::string(control) + "/glow").active_self());
    g.release(control);
    EXPECT_FALSE(g.at(std::string(control) + "/glow").active_self());
    EXPECT_EQ(g.counting.writes, saves + 1);
    EXPECT_EQ(clk_enable(), 1);
    // Both taps fall within the gate of the release above. If either were accepted, it would add a
    // save and the count would pass saves + 1.
    g.tap(control);                // the same control again
    g.tap("inventory/elsewhere");  // another control
    EXPECT_EQ(g.counting.writes, saves + 1) << "ignored for 0.2 s";
    g.seconds(0.2);
    EXPECT_EQ(clk_enable(), 0);
    EXPECT_TRUE(g.S().mouse_enabled);
  }
  g.S().menu_open = true;
  const int saves = g.counting.writes;
  g.press("inventory/share");
  EXPECT_TRUE(g.at("inventory/share/glow").active_self()) << "the glow shows even when the press is refused";
  g.release("inventory/share");
  EXPECT_EQ(g.counting.writes, saves);
}

TEST_F(ClickTest, RoutesByName) {
  // The three lists are compared whole, so an empty one asserts that nothing of that kind
  // happened: no page opened, no handler of Global called, no ad asked for.
  struct Case {
    PlatformKind platform;
    const char* control;
    std::vector<std::string> opened, global_calls, ads_calls;
  };
  const Case cases[] = {
      {PlatformKind::desktop, "inventory/Web_logo", {"https://maker.example"}, {}, {}},
      {PlatformKind::web, "inventory/Web_logo", {"https://maker.example"}, {"play_web_ad"}, {}},
      {PlatformKind::desktop, "inventory/Android_link", {"https://store.example/corvanth"}, {}, {}},
      {PlatformKind::desktop, "inventory/Walkthrough", {"https://walkthrough.example/corvanth"}, {}, {}},
      // On the web the title page's start has asked for an ad already.
      {PlatformKind::web, "inventory/Walkthrough", {"https://walkthrough.example/corvanth"}, {"play_web_ad", "play_web_ad"}, {}},
      {PlatformKind::android, "inventory/Walkthrough", {}, {}, {"ShowRewardedAds"}},
      {PlatformKind::desktop, "inventory/pop_up_btn", {}, {"popup_open"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(platform_name(c.platform)) + " " + c.control);
    // Each case gets a game of its own on its platform, so that no calls carry over from the case
    // before; the g of ClickTest is not used.
    NavGame game(c.platform);
    // Recorded before enter(), since starting on the web already calls play_web_ad. The web logo's
    // single entry is that call and its tap adds none, while the walkthrough's tap adds a second.
    game.record_global("play_web_ad");
    game.record_global("popup_open");
    game.enter();
    // Set once the game is running, so the logo's address cannot have been fixed at start-up.
    game.settings().set("maker_site_url", "https://maker.example");
    game.S().popup_loaded = true;  // shows the popup button
    EntryRecorder& ads = game.recorder("ads");
    // Attached only after enter(), which keeps the banner request of background 1 out of
    // ads_calls.
    game.global().EMP_Script = &ads;
    game.seconds(0.2);
    game.tap(c.control);
    EXPECT_EQ(game.base.app.opened, c.opened);
    EXPECT_EQ(game.global_calls, c.global_calls);
    EXPECT_EQ(ads.calls, c.ads_calls);
  }
}

TEST_F(ClickTest, ScrollArrowsAndThePopupButtonPlayTheClickAndKeepTheirScale) {
  g.record_global("popup_open");  // the popup itself would take the taps that follow
  const int clicks = g.plays("sounds/click.wav");
  g.tap("inventory/pop_up_btn");
  g.seconds(0.2);
  // The button's own scale is 2, so a release that reset it to 1 would fail here.
  EXPECT_FLOAT_EQ(g.at("inventory/pop_up_btn").local_scale.x, 2.0f);
  g.tap("inventory/i_btn/ipanel_down");
  EXPECT_EQ(g.plays("sounds/click.wav"), clicks + 2);
  EXPECT_TRUE(g.log().contains("ipanel_down below the lowest box"));
}

TEST_F(ClickTest, SoundPausesAndResumesAllAudio) {
  g.tap("inventory/sound");
  EXPECT_TRUE(g.base.audio.paused());
  EXPECT_TRUE(g.at("inventory/sound/off").active_self());
  EXPECT_TRUE(g.S().vfx_sound) << "the pause is not the sound-effects setting";
  g.seconds(0.2);
  g.tap("inventory/sound");
  EXPECT_FALSE(g.base.audio.paused());
  EXPECT_FALSE(g.at("inventory/sound/off").active_self());
}

// A press accepted and its release refused leaves clk_enable at 1: the next control's release is then
// accepted without its own press, and returns to the scale it had when it became live.
TEST_F(ClickTest, AReleaseWithoutItsOwnPressKeepsTheControlsScale) {
  g.press("inventory/share");
  // Shutting the mouse between press and release makes the release be refused, and clk_enable is
  // then not brought back to 0.
  g.S().mouse_enabled = false;
  g.release("inventory/share");
  EXPECT_EQ(clk_enable(), 1);
  g.S().mouse_enabled = true;
  g.tap("inventory/pop_up_btn");
  g.seconds(0.2);
  EXPECT_FLOAT_EQ(g.at("inventory/pop_up_btn").local_scale.x, 2.0f);
  EXPECT_TRUE(g.at("inventory/pop_up_btn").active_self());
}

// A type of its own lets the recorder be registered as NumberLock as well; EntryRecorder is
// already registered under its own name.
struct NumberLockStandIn : EntryRecorder {};

TEST(ClickNumberLockTest, ButtonsOfALockAreNeverShrunkAndReachTheLock) {
  NavGame g;
  auto& handlers = g.base.registry.add<NumberLockStandIn>("NumberLock").info().handlers;
  handlers["click_fun"] = [](Component& c, const HandlerArg& arg) {
    // The argument is the button's node. std::get throws if the handler is called with anything
    // else, so a wrong argument cannot pass unnoticed.
    static_cast<NumberLockStandIn&>(c).calls.push_back("click_fun " + std::get<Node*>(arg)->name);
  };
  g.enter();
  Node& lock = g.at("Bg1").add_child("lock");
  auto& recorder = lock.add_component<NumberLockStandIn>();
  Node& b1 = add_box(lock, "b1", {300, -200}, {40, 40});
  b1.add_component<Click_fun>();
  b1.add_child("glow").set_active(false);
  g.frames();
  g.press("Bg1/lock/b1");
  EXPECT_TRUE(b1.find_child("glow")->active_self());
  // In the same 0.1 s a navigation arrow has shrunk to 0.9; a lock's button has to stay at 1.
  g.seconds(0.1);
  EXPECT_FLOAT_EQ(b1.local_scale.x, 1.0f);
  g.release("Bg1/lock/b1");
  EXPECT_FALSE(b1.find_child("glow")->active_self());
  // Press and release together reach the lock exactly once.
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"click_fun b1"}));
}

TEST_F(ClickTest, ClosingAViewReturnsToWhatWasUnderIt) {
  Global::Shared& s = g.S();
  Node& inner_box = g.at("inventory/elsewhere");
  struct Case {
    const char* name;
    bool zoom, inner;
    bool room_after, zoom_view_after;
  };
  const Case cases[] = {{"zoom view", true, false, true, false},
                        {"inner view over a zoom view", true, true, false, true},
                        {"inner view over the room", false, true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // From here to the background panels, the state that an open view leaves is built by hand, as
    // no view is opened by a tap in this test. The flags in s and the nodes shown have to agree in
    // each case.
    g.at("Bg1").set_active(false);
    g.at("Menu").set_active(false);
    g.at("inventory/right_arw").set_active(false);  // views hide the arrows
    s.current_zoom = 3;
    s.current_inner_num = 2;
    s.zoom = c.zoom;
    s.inner_open = c.inner;
    s.current_inner_box = c.inner ? &inner_box : nullptr;
    if (c.inner) inner_box.set_active(false);
    g.at("zoom_container/zoom3").set_active(c.zoom);
    g.at("zoom_container/inner2").set_active(c.inner);
    g.at("zoom_container/bg").set_active(true);
    g.at("zoom_container/ibg").set_active(c.inner);
    g.frames();  // the root's step shows the close control
    g.tap("zoom_container/zoom_close");
    // The log line gives the value of zoom before the close. The inner view over the room logs
    // False, although a view was open.
    EXPECT_TRUE(g.log().contains(std::string("zoom_close") + (c.zoom ? "True" : "False")));
    EXPECT_EQ(g.at("Bg1").active_self(), c.room_after);
    EXPECT_EQ(g.at("Menu").active_self(), c.room_after);
    EXPECT_EQ(g.at("zoom_container/zoom3").active_self(), c.zoom_view_after);
    EXPECT_FALSE(g.at("zoom_container/inner2").active_self());
    EXPECT_FALSE(g.at("zoom_container/ibg").active_self());
    EXPECT_FALSE(s.inner_open);
    // With an inner view over a zoom view only the inner one closes: zoom stays true, zoom3 stays
    // shown and the room stays hidden. A second close would be needed to reach the room.
    EXPECT_EQ(s.zoom, c.zoom_view_after);
    EXPECT_TRUE(inner_box.active_self());
    EXPECT_EQ(g.at("inventory/right_arw").active_self(), c.room_after) << "the room restores its arrows";
    g.seconds(0.2);
  }
}

// Keeps only the errors, in the order the checks report them; warnings are dropped.
std::vector<std::string> room_errors(Scene& scene) {
  std::vector<std::string> lines;
  for (const auto& p : run_room_checks(scene))
    if (p.error) lines.push_back(p.format());
  return lines;
}

TEST(NavigationCheckTest, NumberedNamesTargetsAndClueListsAreChecked) {
  NavGame g;
  g.load(false);
  const std::vector<std::string> fixture = {
      "scene.json: Bg3: Bg_Enter.seen_true: \"x\" is not a clue number",
      "scene.json: Bg3: Bg_Enter.seen_true: index 200 outside 0..104",
      "scene.json: Bg3: Bg_Enter.seen_true: \"\" is not a clue number"};
  EXPECT_EQ(room_errors(g.scene()), fixture) << "the fixture's list is bad on purpose";
  // Mends the list that is bad on purpose, so its three lines drop out of the second result.
  g.at("Bg3").get_component<Bg_Enter>()->seen_true = "5";
  g.at("Bg2").get_component<Bg_Enter>()->right_bg_num = 8;
  // 105 is the first number past the end of the clue range, 0..104, while 3 has to pass without a
  // line.
  g.at("Bg2").get_component<Bg_Enter>()->seen_true = "3,105";
  add_box(g.at("Bg1"), "jmpz", {0, 0}, {10, 10}).add_component<Bgmove>();
  add_box(g.at("Bg1"), "jmp7", {0, 0}, {10, 10}).add_component<Bgmove>();
  // With the child renamed, the check misses "off" and offers the closest name it finds.
  g.at("inventory/sound/off").name = "of";
  const std::vector<std::string> expected = {
      "scene.json: Bg2: Bg_Enter.right_bg_num: there is no background \"Bg8\"",
      "scene.json: Bg2: Bg_Enter.seen_true: index 105 outside 0..104",
      "scene.json: Bg1/jmpz: name: \"jmpz\" must end in a decimal number after its first 3 characters",
      "scene.json: Bg1/jmp7: name: there is no background \"Bg7\"",
      "scene.json: inventory/sound: -: missing object \"off\" (did you mean of?)"};
  // The order counts too: the findings on backgrounds come first, then the jump controls, then the
  // click controls.
  EXPECT_EQ(room_errors(g.scene()), expected);
}

}  // namespace
}  // namespace corv::testing
