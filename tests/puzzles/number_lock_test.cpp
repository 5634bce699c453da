// Number locks in their four modes on the shared lifecycle: codes, the hint gate, the skip, the solve
// path with its save, clue and removal, the reset on closing and the inner-view exception.
#include <gtest/gtest.h>

#include "puzzle_fixture.h"
#include "puzzles/NumberLock.h"

namespace corv::testing {
namespace {

// Runs number locks in the puzzles_lock scene: ordered buttons in view 1, press counts in view 2,
// turning dials in view 3, pictures in view 4, and a lock checked by sums in view 101. A press
// changes the entered state and leaves a check pending, which compares the code with the answer,
// asks whether the clue was seen, and starts the solve path. That path marks the view solved at
// once, opens it 0.3 s later and removes inventory items after 0.5 s. Some tests call click_fun
// directly so that they can look in between these steps.
struct NumberLockTest : ::testing::Test {
  PuzzleFixture g{"puzzles_lock"};
  void SetUp() override { g.start(); }
  NumberLock& lock(int n) { return g.puzzle<NumberLock>(n); }
  // A tap on a button through its click control, then the check's delay.
  void tap(int n, const std::string& button, int times = 1) {
    for (int i = 0; i < times; ++i) {
      g.tap(g.view(n).require("lock/" + button));
      g.seconds(0.25);
    }
  }
};

// One lock to play: the view to open, the buttons to press with their number of presses, the code
// this should give, and whether that code is the answer.
struct LockCase {
  int view;
  std::vector<std::pair<const char*, int>> taps;
  const char* code;
  bool opens;
};

TEST_F(NumberLockTest, EachModeBuildsItsCodeAndOpensOnTheAnswer) {
  // Each mode writes its code differently. In view 1 it lists the buttons in the order pressed, in
  // view 2 the presses per button, so three on b1 and one on b3 give 3,0,1. In view 3 it lists
  // angles in steps of 45, so seven presses give 315, and in view 4 the number of the picture
  // shown.
  const LockCase cases[] = {
      {1, {{"b2", 1}, {"b4", 1}, {"b1", 1}}, "2,4,1,", true},
      {2, {{"b1", 3}, {"b3", 1}}, "3,0,1,", true},
      {2, {{"b1", 2}, {"b3", 1}}, "2,0,1,", false},
      {3, {{"w1", 2}, {"w2", 7}}, "90,315,", true},
      {3, {{"w1", 3}, {"w2", 7}}, "45,315,", false},  // w1's Property pos 90: past 90 it starts over at 45
      {4, {{"d1", 2}, {"d2", 1}}, "2,1,", true},
      {4, {{"d1", 3}, {"d2", 1}}, "0,1,", false},  // three pictures: 0, 1, 2, 0
  };
  for (const LockCase& c : cases) {
    // A fresh fixture per case keeps the presses and the solved state of one case out of the next,
    // as several cases use the same view.
    PuzzleFixture f{"puzzles_lock"};
    f.start();
    f.open(c.view);
    NumberLock& l = f.puzzle<NumberLock>(c.view);
    for (const auto& [button, times] : c.taps)
      for (int i = 0; i < times; ++i) {
        f.tap(f.view(c.view).require(std::string("lock/") + button));
        f.seconds(0.25);
      }
    // The code is read from the lock only when it opens; for a wrong one the test relies on the
    // logged code, which stays whatever the lock does with its entry afterwards.
    if (c.opens) {
      EXPECT_EQ(l.code(), c.code) << "view " << c.view;
    }
    EXPECT_TRUE(f.log().contains(c.code)) << "view " << c.view;
    EXPECT_EQ(f.solved(c.view), c.opens) << "view " << c.view << " " << c.code;
    EXPECT_EQ(f.log().contains("sucessss...zoom..." + std::to_string(c.view)), c.opens);
  }
}

TEST_F(NumberLockTest, SolvePathSavesThenMarksTheClueRemovesAndOpensAfterAThirdOfASecond) {
  g.S().inv_arr.add(5);
  g.at("inventory").set_active(true);  // the bar builds its boxes
  g.open(1);
  tap(1, "b2");
  tap(1, "b4");
  // Presses directly instead of through the helper, whose 0.25 s would already use up part of the
  // 0.3 s before the opening step.
  lock(1).click_fun(&g.view(1).require("lock/b1"));
  g.seconds(0.2);
  EXPECT_TRUE(g.solved(1));
  EXPECT_TRUE(g.S().seen_arr[9]) << "the extra clue";
  EXPECT_TRUE(g.view(1).active_self()) << "the opening step waits 0.3 s";
  EXPECT_EQ(g.sounds(), 3) << "three presses";
  EXPECT_EQ(g.sounds("sounds/door.wav"), 0) << "the door sound comes with the opening";
  // Now 0.55 s after the last press: past the check and the 0.3 s that follow it, so the view has
  // closed, but the removal list may still be waiting.
  g.seconds(0.35);
  EXPECT_FALSE(g.view(1).active_self()) << "the reveal closed the view";
  EXPECT_TRUE(g.at("Bg1").active_self());
  EXPECT_EQ(g.ads->interstitials, 0) << "only on Android";
  EXPECT_FALSE(g.S().zoom);
  EXPECT_TRUE(g.S().mouse_enabled);
  g.seconds(0.2);
  EXPECT_EQ(g.S().inv_arr.index_of(5), -1) << "the removal list ran 0.5 s after the solve";
  EXPECT_EQ(g.sounds("sounds/door.wav"), 1);
  EXPECT_EQ(g.sounds("sounds/remove.wav"), 1);
}

TEST_F(NumberLockTest, WrongOrderResetsAtTheFirstWrongPressAndIsFelt) {
  g.open(1);
  tap(1, "b2");
  EXPECT_TRUE(g.view(1).require("lock/b2/bot").active_self());
  // Keeps the count so far, so that only the vibration caused by the wrong press is measured.
  const int vibrations = g.base.app.vibrations;
  // The answer is 2,4,1, so b3 in second place is already wrong. The lock does not wait for a
  // third press but clears the entry and raises all buttons.
  tap(1, "b3");
  EXPECT_TRUE(lock(1).val_get_arr.empty());
  for (const char* b : {"b1", "b2", "b3", "b4"}) {
    EXPECT_TRUE(g.view(1).require(std::string("lock/") + b + "/top").active_self()) << b;
    EXPECT_FALSE(g.view(1).require(std::string("lock/") + b + "/bot").active_self()) << b;
  }
  EXPECT_EQ(g.base.app.vibrations, vibrations + 1) << "the shake";
  EXPECT_TRUE(g.S().mouse_enabled);
  tap(1, "b2");
  tap(1, "b4");
  tap(1, "b1");
  EXPECT_TRUE(g.solved(1)) << "the player starts again from the first button";
}

TEST_F(NumberLockTest, TheGateRefusesARightCodeUntilTheClueIsSeen) {
  g.open(2, /*clue_seen=*/false);
  tap(2, "b1", 3);
  tap(2, "b3");
  EXPECT_FALSE(g.solved(2));
  EXPECT_TRUE(g.log().contains("Please Watch Hint....2"));
  EXPECT_TRUE(g.S().mouse_enabled) << "the lock takes taps again";
  g.S().seen_arr[2] = true;
  // Seeing the clue does not open the lock by itself. The answer 3,0,1 has no press on b2, so this
  // press cannot complete it, and only the closing below gives a clean start.
  tap(2, "b2");
  EXPECT_FALSE(g.solved(2));
  g.close();
  g.open(2);
  tap(2, "b1", 3);
  tap(2, "b3");
  EXPECT_TRUE(g.solved(2));
}

TEST_F(NumberLockTest, ClosingResetsAndAnInnerViewKeepsTheEnteredState) {
  g.open(4);
  tap(4, "d1", 2);
  g.cover_with_inner();
  g.uncover();
  // One dial was set to picture 2 and the other left at 0; the code and the picture shown must
  // agree both here and after the reset.
  EXPECT_EQ(lock(4).code(), "2,0,");
  EXPECT_TRUE(g.view(4).require("lock/d1/2").active_self());
  g.close();
  g.open(4);
  EXPECT_EQ(lock(4).code(), "0,0,");
  EXPECT_TRUE(g.view(4).require("lock/d1/0").active_self());
  EXPECT_FALSE(g.view(4).require("lock/d1/2").active_self());

  g.close();
  g.open(3);
  tap(3, "w1");
  tap(3, "w2");
  g.close();
  g.open(3);
  EXPECT_EQ(lock(3).code(), "0,0,");
  EXPECT_FLOAT_EQ(g.view(3).require("lock/w1").local_rotation.z, 0);
  // The closing can catch the press animation half-way, so the scale has to be restored along with
  // the angle.
  EXPECT_FLOAT_EQ(g.view(3).require("lock/w1").local_scale.x, 1) << "no press pulse left half-way";
}

TEST_F(NumberLockTest, ACheckThatComesDueAfterTheViewClosedOpensNothingAndGivesInputBack) {
  // The tap completes the answer; the view closes before the check runs (not through the close
  // control, which waits out the click controls' 0.2 s, but as any hiding of the view does).
  g.open(2);
  tap(2, "b1", 3);
  lock(2).click_fun(&g.view(2).require("lock/b3"));
  // Hides the view by hand while the check is pending. When the check comes due it must notice
  // this, leave the view unsolved and still switch input back on, or the player could no longer
  // tap.
  g.S().zoom = false;
  g.view(2).set_active(false);
  g.seconds(0.5);
  EXPECT_FALSE(g.solved(2));
  EXPECT_TRUE(g.S().mouse_enabled);
  EXPECT_EQ(lock(2).code(), "0,0,0,");
}

TEST_F(NumberLockTest, DialStepsWrapAtThreeHundredSixtyAndTurnTheShortWay) {
  g.open(3);
  Node& w2 = g.view(3).require("lock/w2");
  tap(3, "w2", 7);
  EXPECT_EQ(lock(3).val_arr[1], 315);
  // The eighth press makes 315 + 45 = 360, stored as 0. It is sent directly so that the turn can
  // be seen after six frames: an angle above 315 shows the dial covering the last 45 degrees, not
  // going back through 315.
  lock(3).click_fun(&w2);
  g.frames(6);
  EXPECT_GT(w2.local_rotation.z, 315) << "315 -> 0 turns forward";
  g.seconds(0.3);
  EXPECT_EQ(lock(3).val_arr[1], 0);
  EXPECT_FLOAT_EQ(w2.local_rotation.z, 0);
}

TEST_F(NumberLockTest, ATapAfterTheSolveDoesNothingNotEvenTheClick) {
  g.open(4);
  tap(4, "d1", 2);
  lock(4).click_fun(&g.view(4).require("lock/d2"));
  g.seconds(0.2);
  ASSERT_TRUE(g.solved(4));
  // Taken after the solve and before the view closes, so the lock could still be pressed; a press
  // that counted would add a sound and change the second picture.
  const int clicks = g.sounds();
  lock(4).click_fun(&g.view(4).require("lock/d2"));
  EXPECT_EQ(g.sounds(), clicks);
  EXPECT_EQ(lock(4).code(), "2,1,");
}

TEST_F(NumberLockTest, ViewOneHundredAndOneOpensOnItsSevenSums) {
  g.open(101);
  NumberLock& l = lock(101);
  // e1..e12 = 1,2,3, 2,2,3, 5,1,2, 5,3,1: every sum holds, the answer does not.
  const int e[] = {1, 2, 3, 2, 2, 3, 5, 1, 2, 5, 3, 1};
  // e1 belongs at index 1 of val_arr, so the values go to entries 1 to 12 and entry 0 is left
  // alone. check_fun is then called directly, without a press or its delay.
  for (int i = 0; i < 12; ++i) l.val_arr[static_cast<std::size_t>(i + 1)] = e[i];
  l.check_fun();
  EXPECT_TRUE(g.log().contains("6"));
  EXPECT_TRUE(g.solved(101));
}

TEST_F(NumberLockTest, SkipIsOfferedAtOnceWhenTheClueIsSeenAndSolvesAfterAFifthOfASecond) {
  g.open(4, /*clue_seen=*/false);
  EXPECT_TRUE(g.log().contains("hide"));
  EXPECT_FALSE(g.skip().active_self());
  g.close();
  g.open(4);
  EXPECT_TRUE(g.log().contains("show"));
  // No time has passed since the opening: this lock offers the skip as soon as the clue is seen,
  // without the ten seconds other puzzles wait.
  EXPECT_TRUE(g.skip().active_self());
  lock(4).skip_fun();
  // The two waits, 0.15 s and 0.1 s, bracket the skip's delay of 0.2 s.
  g.seconds(0.15);
  EXPECT_FALSE(g.solved(4));
  g.seconds(0.1);
  EXPECT_TRUE(g.solved(4));
  g.seconds(0.3);
  EXPECT_FALSE(g.skip().active_self()) << "hidden when the view closed";
}

TEST(NumberLockAndroid, TheOpeningAsksForTheInterstitial) {
  PuzzleFixture g{"puzzles_lock", PlatformKind::android};
  g.start();
  g.open(4);
  g.puzzle<NumberLock>(4).skip_fun();
  // Covers the skip's 0.2 s and the 0.3 s before the opening step, 0.5 s in all, since the
  // advertisement is asked for only at the opening.
  g.seconds(0.6);
  EXPECT_EQ(g.ads->interstitials, 1);
}

// Scene values that do not fit: each is reported, and the lock takes no taps.
TEST(NumberLockConfig, UnfitValuesAreReportedAndLeaveTheLockInert) {
  // make builds the children and sets the fields of one unfit lock; message is a part of the text
  // that its first reported problem must contain.
  struct Case {
    const char* what;
    std::function<void(NumberLock&, Node&)> make;
    const char* message;
  };
  // Adds n buttons named by the prefix and a number from 1, each with picture children named from
  // 0. Three pictures are therefore 0, 1 and 2, which is why an answer asking for 3 cannot be
  // shown.
  auto keys = [](Node& lock, int n, const char* prefix, int pictures) {
    for (int i = 1; i <= n; ++i) {
      Node& b = lock.add_child(prefix + std::to_string(i));
      for (int k = 0; k < pictures; ++k) b.add_child(std::to_string(k));
    }
  };
  const Case cases[] = {
      {"no trailing comma", [&](NumberLock& l, Node& n) { keys(n, 2, "d", 3), l.answer = "1,2"; }, "not a code"},
      {"a non-digit", [&](NumberLock& l, Node& n) { keys(n, 2, "d", 3), l.answer = "1,x,"; }, "not a code"},
      {"wrong length", [&](NumberLock& l, Node& n) { keys(n, 2, "d", 3), l.answer = "1,2,0,"; }, "3 entries for 2"},
      {"no such picture", [&](NumberLock& l, Node& n) { keys(n, 2, "d", 3), l.answer = "3,0,"; }, "cannot be shown"},
      {"no pictures", [&](NumberLock& l, Node& n) { keys(n, 2, "d", 0), l.answer = "0,0,"; }, "state pictures"},
      {"no such button", [&](NumberLock& l, Node& n) { keys(n, 3, "b", 0), l.order_click = true, l.answer = "1,7,"; },
       "no button numbered 7"},
      {"b0 without background",
       [&](NumberLock& l, Node& n) { n.add_child("b0"), l.click_count = true, l.answer = "1,"; },
       "no entry in val_arr"},
      {"unreachable dial angle",
       [&](NumberLock& l, Node& n) { keys(n, 1, "w", 0), l.rot_angle = 90, l.answer = "45,"; }, "cannot be shown"},
      {"no buttons", [&](NumberLock& l, Node&) { l.answer = "1,"; }, "no buttons"},
  };
  for (const Case& c : cases) {
    PuzzleFixture g{"puzzles_lock"};
    g.start();
    Node& view = g.view(2);
    Node& node = view.add_child("bad");
    auto& lock = node.add_component<NumberLock>();
    c.make(lock, node);
    const auto problems = lock.config_problems();
    // Stops the test here if nothing was reported, because front() on an empty list is undefined.
    ASSERT_FALSE(problems.empty()) << c.what;
    EXPECT_NE(problems.front().message.find(c.message), std::string::npos)
        << c.what << ": " << problems.front().message;
    // The problems were first asked for directly; opening the view shows that the lock finds them
    // by itself, refuses to be used, and names its place in the scene in the log.
    g.open(2);
    EXPECT_FALSE(lock.usable()) << c.what;
    EXPECT_TRUE(g.log().contains("NumberLock on \"zoom_container/zoom2/bad\"")) << c.what;
  }
}

}  // namespace
}  // namespace corv::testing
