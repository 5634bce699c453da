// Dialogs drawn in the game window, answered by clicking their buttons.
#include <gtest/gtest.h>

#include <sstream>

#include "driver/script_driver.h"
#include "platform/scene/collision.h"
#include "sdl_fixture.h"

namespace corv::testing {
namespace {

// The fixture is a member, so it is built before the test body runs; a test still has to check
// f.backend before it uses dialogs().
struct SdlDialogsTest : ::testing::Test {
  SdlFixture f;
  SdlDialogs& dialogs() { return f.backend->dialogs(); }
  void click(std::string_view id) {
    // The rectangle is in world units, which tap() turns into screen pixels. A missing button
    // fails the test and ends this helper, but the calling test goes on.
    auto r = dialogs().button_rect(id);
    ASSERT_TRUE(r.has_value()) << id;
    f.tap({r->x + r->w / 2, r->y + r->h / 2});
  }
};

// Counts presses that reach the game.
class PressCounter : public Component {
 public:
  // Points at a counter owned by the test, which can then read the presses without looking up the
  // component.
  int* count;
  explicit PressCounter(int* c) : count(c) {}
  void on_pointer_down(const PointerEvent&) override { ++*count; }
};

TEST_F(SdlDialogsTest, ModalDialogTakesTheInputAndReportsTheButton) {
  ASSERT_TRUE(f.backend);
  add_rect(f.root(), "backdrop", {0, 0}, {1280, 720}, {0.5f, 0.5f, 0.5f, 1}, -10);
  int game_presses = 0;
  // Sorted above the backdrop at -10 and covering the same area, so a press anywhere in the view
  // reaches the counter unless a dialog takes it.
  Node& target = add_rect(f.root(), "target", {0, 0}, {1280, 720}, {0.5f, 0.5f, 0.5f, 1}, -5);
  target.add_component<BoxCollider>().size = {1280, 720};
  target.add_component<PressCounter>(&game_presses);
  f.frames();
  // Shows that presses do arrive with no dialog open; otherwise the unchanged count further down
  // would prove nothing.
  f.tap({0, 0});
  EXPECT_EQ(game_presses, 1);

  std::vector<int> chosen;
  NativeDialogs& d = *f.backend->services().dialogs;
  // An empty label gets no button but keeps its place in the numbering, so "Leave" reports 2 and
  // not 1.
  d.show_dialog("Leave the room?", "Your progress is kept.", {"", "Stay", "Leave"},
                [&](int i) { chosen.push_back(i); });
  EXPECT_TRUE(d.open());
  EXPECT_FALSE(dialogs().button_rect("").has_value());
  f.frames();
  auto p = f.shot();
  EXPECT_TRUE(f.pixel(*p, {0, 60}).near({245, 240, 230}, 4)) << "the panel is drawn over the game";
  // The backdrop's 0.5 grey is 128 when drawn plainly and 58 under the dimming. The point lies
  // outside the panel.
  EXPECT_TRUE(f.pixel(*p, {500, 300}).near({58, 58, 58}, 4)) << "the game is dimmed: " << f.pixel(*p, {500, 300});

  f.tap({0, 60});  // on the panel, not on a button
  f.tap({500, 300});  // outside the panel
  EXPECT_TRUE(chosen.empty());
  EXPECT_EQ(game_presses, 1) << "the game gets no input while the dialog is open";
  click("Leave");
  EXPECT_EQ(chosen, (std::vector<int>{2}));
  EXPECT_FALSE(d.open());
  f.tap({0, 0});
  EXPECT_EQ(game_presses, 2);
  p = f.shot();
  EXPECT_TRUE(f.pixel(*p, {0, 60}).near({128, 128, 128}, 4)) << "the panel is gone";

  // A press that starts off a button and ends on it chooses nothing.
  d.show_dialog("Again", "", {"A", "B", "C"}, [&](int i) { chosen.push_back(i); });
  f.frames();
  const Rect b = *dialogs().button_rect("B");
  // The press lands on the panel and the release on B. The choice needs both on the same button,
  // so the list keeps its one entry and the dialog stays open for the click on A.
  f.input().move_to(f.screen_of({0, 60}));
  f.input().press();
  f.frames();
  f.input().move_to(f.screen_of({b.x + b.w / 2, b.y + b.h / 2}));
  f.input().release();
  f.frames();
  EXPECT_EQ(chosen.size(), 1u);
  click("A");
  EXPECT_EQ(chosen, (std::vector<int>{2, 0}));
}

TEST_F(SdlDialogsTest, DateAndTimePickers) {
  ASSERT_TRUE(f.backend);
  f.frames();
  NativeDialogs& d = *f.backend->services().dialogs;
  std::optional<DialogDate> date;
  bool date_called = false;
  // The flag tells a callback that brought no date from one that was not called at all.
  d.pick_date({2023, 3, 31}, [&](std::optional<DialogDate> v) { date = v, date_called = true; });
  f.frames();
  click("month-");  // 31 February does not exist: the day follows the month's length
  EXPECT_EQ(dialogs().shown_date(), (DialogDate{2023, 2, 28}));
  // 28 February goes to 1 February, not to 1 March; the year button then gives 1 February 2024.
  click("day+");    // wraps within the month
  click("year+");
  EXPECT_EQ(dialogs().shown_date(), (DialogDate{2024, 2, 1}));
  // One day back from the 1st wraps to the month's last day, which is the 29th because 2024 is a
  // leap year.
  click("day-");
  EXPECT_EQ(dialogs().shown_date(), (DialogDate{2024, 2, 29}));
  click("OK");
  ASSERT_TRUE(date_called);
  EXPECT_EQ(date, (DialogDate{2024, 2, 29}));

  // Starts with a value, so finding it empty later shows that Cancel passed an empty result.
  std::optional<DialogTime> time{DialogTime{}};
  bool time_called = false;
  d.pick_time({23, 59}, [&](std::optional<DialogTime> v) { time = v, time_called = true; });
  f.frames();
  // 23 wraps to 0, and then 59 wraps to 0 without carrying into the hour; a carry would show 1:00.
  click("hour+");
  click("minute+");
  EXPECT_EQ(dialogs().shown_time(), (DialogTime{0, 0}));
  click("Cancel");
  EXPECT_TRUE(time_called);
  EXPECT_FALSE(time.has_value());
  EXPECT_FALSE(d.open());
}

TEST_F(SdlDialogsTest, ScriptsPressTheDrawnButtonsByLabel) {
  ASSERT_TRUE(f.backend);
  int game_presses = 0;
  Node& target = add_rect(f.root(), "target", {0, 0}, {1280, 720}, {0.5f, 0.5f, 0.5f, 1});
  target.add_component<BoxCollider>().size = {1280, 720};
  target.add_component<PressCounter>(&game_presses);
  std::ostringstream out;
  ScriptDriver driver(*f.scene, f.input(), *f.engine, out);
  // Connects the driver to the open dialogs, so that a script's `dialog` lines can find a button
  // by its label.
  driver.set_dialogs(f.backend->scripted_dialogs());
  f.frames();

  std::vector<int> chosen;
  f.backend->services().dialogs->show_dialog("Leave the room?", "", {"", "Stay", "Leave"},
                                              [&](int i) { chosen.push_back(i); });
  f.frames();
  // Read while the dialog is open, because there is no button to ask about once the script has
  // closed it.
  const Rect stay = *dialogs().button_rect("Stay");
  const ScriptOutcome r = driver.run_text("dialog Stay\ndialog Stay", "d.script");
  EXPECT_EQ(r.message, "d.script:2: expected an open dialog with a button \"Stay\" but found no dialog open");
  EXPECT_EQ(chosen, (std::vector<int>{1}));
  EXPECT_EQ(game_presses, 0) << "the tap went to the dialog, not the game";
  // The pointer is still at the middle of the button, which shows that the script made a real tap
  // instead of calling the callback directly.
  EXPECT_EQ(f.input().position(), f.screen_of({stay.x + stay.w / 2, stay.y + stay.h / 2}))
      << "pressed on screen where the button is drawn";

  std::optional<DialogDate> date;
  f.backend->services().dialogs->pick_date({2023, 1, 30}, [&](std::optional<DialogDate> v) { date = v; });
  f.frames();
  // From 30 January the first press gives the 31st and the second wraps to the 1st of the same
  // month.
  const ScriptOutcome picked = driver.run_text("dialog day+\ndialog day+\ndialog OK", "p.script");
  EXPECT_EQ(picked.status, ScriptStatus::passed) << picked.message;
  EXPECT_EQ(date, (DialogDate{2023, 1, 1})) << "31, then wrapped to 1";
}

}  // namespace
}  // namespace corv::testing
