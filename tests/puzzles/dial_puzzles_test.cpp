// The safe dial and the two-handed clock: their steps, confirmations, gates, skips and resets.
#include <gtest/gtest.h>

#include "platform/scene/property.h"
#include "puzzle_fixture.h"
#include "puzzles/Clock_two_sides1.h"
#include "puzzles/pieces.h"
#include "puzzles/rot_puzzle.h"

namespace corv::testing {
namespace {

// Plays the safe dial and the two-handed clock of the puzzles_dials scene by tapping their
// controls and letting time pass, then reads the values, the rotations, the log and the solved
// state. The safe collects confirmed numbers in clk_str until they match its answer, while the
// clock counts steps per hand and checks both hands a moment after each press. Since turns and
// checks run on the fixture's time, the waits between taps decide what a test sees. Closing a view
// resets its puzzle, whereas covering it with an inner view does not.
struct DialTest : ::testing::Test {
  PuzzleFixture g{"puzzles_dials"};
  void SetUp() override { g.start(); }
  rot_puzzle& safe(int n = 1) { return g.puzzle<rot_puzzle>(n, "safe"); }
  int shown(int n = 1) { return g.view(n).require("safe/dial").get_component<Property>()->val; }
  // Taps the turn control the given number of times, with 0.25 s after each tap so that one step
  // is over before the next begins.
  void turn(int times, int n = 1) {
    for (int i = 0; i < times; ++i) {
      g.tap(g.view(n).require("safe/turn"));
      g.seconds(0.25);
    }
  }
  void confirm(int n = 1) {
    g.tap(g.view(n).require("safe/ok"));
    g.seconds(0.25);
  }
};

TEST_F(DialTest, TheDialSwingsBetweenZeroAndOneHundredThirtyFive) {
  g.open(1);
  std::vector<int> values;
  for (int i = 0; i < 11; ++i) {
    turn(1);
    values.push_back(shown());
  }
  // Each tap moves by 45. Going down, -45 - 45 = -90 is stored as 270, and the dial reverses at
  // 135; going up, 315 + 45 = 360 is stored as 0, after which it goes down again.
  EXPECT_EQ(values, (std::vector<int>{-45, 270, 225, 180, 135, 180, 225, 270, 315, 0, -45}));
  EXPECT_TRUE(g.log().contains("111"));
  EXPECT_TRUE(g.log().contains("000"));
  EXPECT_NEAR(angle_360(g.view(1).require("safe/dial").local_rotation.z), 315, 1e-3) << "-45 shows as 315";
}

TEST_F(DialTest, TheCombinationOpensOnlyOnceTheClueIsSeen) {
  g.open(3, /*clue_seen=*/false);  // the answer of view 3 is the same
  turn(2);
  confirm(3);
  EXPECT_EQ(safe(3).clk_str, "") << "before the clue every confirmation is wrong";
  EXPECT_EQ(shown(3), 0);
  EXPECT_EQ(g.sounds("sounds/wrong.wav"), 1);
  g.close();
  g.open(1);
  turn(2);
  confirm();
  // Two taps go 0, -45, 270, and a right number is added with a trailing comma. The dial stays
  // where it is, so two more taps go 225, 180 and complete the answer with 180.
  EXPECT_EQ(safe().clk_str, "270,");
  turn(2);
  confirm();
  EXPECT_TRUE(g.solved(1));
  EXPECT_TRUE(g.log().contains("sucesss"));
  g.seconds(0.4);
  EXPECT_FALSE(g.view(1).active_self());
}

TEST_F(DialTest, AWrongNumberStartsTheCombinationAgain) {
  g.open(1);
  turn(3);  // 225: the answer starts with 270
  confirm();
  EXPECT_EQ(safe().clk_str, "");
  EXPECT_EQ(shown(), 0);
  EXPECT_FALSE(safe().clock_rot);
  // The stored value is 0 at once, but the dial node needs this time to turn back, so its rotation
  // is read only afterwards.
  g.seconds(0.3);
  EXPECT_NEAR(g.view(1).require("safe/dial").local_rotation.z, 0, 1e-3);
  turn(1);
  EXPECT_EQ(shown(), -45) << "the dial starts down again";
}

TEST_F(DialTest, ClosingResetsTheDialAndAnInnerViewKeepsIt) {
  g.open(1);
  turn(2);
  confirm();
  turn(1);
  g.cover_with_inner();
  g.uncover();
  EXPECT_EQ(safe().clk_str, "270,");
  // The confirmed 270 leaves the dial in place, and the single tap after it gives 270 - 45 = 225;
  // both the number and the position must outlast the inner view.
  EXPECT_EQ(shown(), 225);
  g.close();
  g.open(1);
  EXPECT_EQ(safe().clk_str, "");
  EXPECT_EQ(shown(), 0);
  EXPECT_FLOAT_EQ(g.view(1).require("safe/dial").local_rotation.z, 0);
}

// Works on the clock of view 2 by default; view 4 holds another one, used for the gate.
struct ClockTest : ::testing::Test {
  PuzzleFixture g{"puzzles_dials"};
  void SetUp() override { g.start(); }
  Clock_two_sides1& clock(int n = 2) { return g.puzzle<Clock_two_sides1>(n, "clock"); }
  Node& hand(int k, int n = 2) { return g.view(n).require("clock/face/hand" + std::to_string(k)); }
  // Leaves only 0.1 s between presses, less than a hand needs to turn, so repeated presses pile up
  // and callers wait again before reading a rotation.
  void press(int button, int times = 1, int n = 2) {
    for (int i = 0; i < times; ++i) {
      g.tap(g.view(n).require("clock/btn" + std::to_string(button)));
      g.seconds(0.1);
    }
  }
};

TEST_F(ClockTest, OneStepOnEachHandOpensIt) {
  g.open(2);
  press(1);
  press(2);
  // The second hand was pressed 0.52 s ago by now, enough for its turn to end, while the view has
  // not yet closed and reset the hands.
  g.seconds(0.42);
  EXPECT_FLOAT_EQ(hand(1).local_rotation.z, -45);
  EXPECT_FLOAT_EQ(hand(2).local_rotation.z, -45);
  for (int k : {1, 2}) {
    // Both tips point up at the start; one step takes them to half past one, right of and above the centre.
    const Vec3 centre = hand(k).world_position(), tip = hand(k).require("tip").world_position();
    EXPECT_GT(tip.x, centre.x + 1) << "hand " << k << " turned clockwise";
    EXPECT_GT(tip.y, centre.y + 1) << "hand " << k;
  }
  g.seconds(0.1);
  EXPECT_TRUE(g.solved(2));
  g.seconds(0.4);
  EXPECT_FALSE(g.view(2).active_self());
}

TEST_F(ClockTest, TheNinthStepTurnsOnPastThreeSixtyAndCountsAsTheFirst) {
  g.open(2);
  press(1, 8);
  // Eight steps of 45 make 360. The hand keeps -360 instead of returning to 0, so the ninth step
  // can run on to -405 without spinning back, while rot_val counts it as 1.
  g.seconds(0.6);
  EXPECT_FLOAT_EQ(hand(1).local_rotation.z, -360);
  press(1);
  g.frames(20);
  EXPECT_LT(hand(1).local_rotation.z, -360) << "on from 360, not back";
  g.seconds(0.6);
  EXPECT_FLOAT_EQ(hand(1).local_rotation.z, -405);
  EXPECT_EQ(clock().rot_val, 1);
  press(2);
  g.seconds(0.6);
  EXPECT_TRUE(g.solved(2)) << "nine on one hand and one on the other";
}

TEST_F(ClockTest, TheGateLogsHintFalseAndKeepsTheClockRunning) {
  g.open(4, /*clue_seen=*/false);
  EXPECT_FALSE(g.skip().active_self());
  // This runs past the ten seconds after which the skip would be offered, so its absence comes
  // from the unseen clue and not from a short wait.
  g.seconds(10.5);
  EXPECT_FALSE(g.skip().active_self()) << "no skip before the clue is seen";
  press(1, 1, 4);
  press(2, 1, 4);
  g.seconds(0.6);
  EXPECT_FALSE(g.solved(4));
  EXPECT_TRUE(g.log().contains("hint_false"));
  EXPECT_TRUE(clock(4).move);
}

TEST_F(ClockTest, ASecondPendingCheckAfterTheSolveRunsNothingTwice) {
  g.open(2);
  press(1);
  press(2);  // two checks pending; the first already finds both hands at step 1
  // With the helper's two waits this is 0.5 s after the first press but only 0.4 s after the
  // second, so the solve comes from the first check and the second is still pending.
  g.seconds(0.3);
  ASSERT_TRUE(g.solved(2));
  EXPECT_FALSE(clock().move);
  g.tap(g.view(2).require("clock/btn1"));  // within the 0.3 s before the view closes
  EXPECT_EQ(clock().rot_val, 1) << "a solved clock takes no taps";
  g.seconds(1);
  int sucesss = 0;
  // The comparison adds 1 for a matching line and 0 otherwise, giving the exact number of solve
  // messages, which contains() could not tell.
  for (const auto& line : g.log().lines()) sucesss += line.text == "sucesss";
  EXPECT_EQ(sucesss, 1);
  EXPECT_EQ(g.sounds("sounds/door.wav"), 1) << "one opening step";
}

TEST_F(ClockTest, SkipAfterTenSecondsSolvesAndClosingResetsTheHands) {
  g.open(2);
  press(1, 3);
  g.seconds(9);
  EXPECT_FALSE(g.skip().active_self());
  g.close();
  g.open(2);
  EXPECT_FLOAT_EQ(hand(1).local_rotation.z, 0);
  EXPECT_EQ(clock().rot_val, 0);
  // A timer left from the first opening, already over 9 s old at the closing, would have shown the
  // skip within the first second of this wait. The new timer needs its own full ten seconds,
  // reached after the next 0.6 s.
  g.seconds(9.5);
  EXPECT_FALSE(g.skip().active_self()) << "the first opening's timer was dropped";
  g.seconds(0.6);
  ASSERT_TRUE(g.skip().active_self());
  g.tap(g.skip());
  EXPECT_TRUE(clock().skip_val);
  g.seconds(0.15);
  EXPECT_TRUE(g.solved(2));
}

}  // namespace
}  // namespace corv::testing
