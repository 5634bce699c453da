// The light-order puzzle: the glow sequences, repeating them, the lamps, the gate, the skip, the reset.
#include "puzzles/Light_Order.h"

#include <gtest/gtest.h>

#include "puzzle_fixture.h"

namespace corv::testing {
namespace {

// Drives the light-order puzzle by tapping a start control, letting its sequence glow, and then
// tapping the five buttons in the same order. Each of the two sequences has its own lamp, which
// turns green on a full repetition, and both lamps together solve the puzzle once the clue is
// seen. Button taps do not count while a sequence is glowing, so the helpers wait for its end
// before pressing.
struct LightTest : ::testing::Test {
  PuzzleFixture g{"puzzles_light"};
  void SetUp() override { g.start(); }
  Light_Order& lights(int n = 1) { return g.puzzle<Light_Order>(n, "lights"); }
  Node& at(const std::string& path, int n = 1) { return g.view(n).require("lights/" + path); }
  // Reads the glow's alpha, which goes from 0 for a dark button to 1 for a fully lit one.
  float glow(int b, int n = 1) { return at("b" + std::to_string(b) + "/glow", n).color.a; }
  void press(std::initializer_list<int> buttons, int n = 1) {
    for (int b : buttons) {
      g.tap(at("b" + std::to_string(b), n));
      g.frames(2);
    }
  }
  // Five buttons at one second each take 5 s; the extra 0.1 s makes sure taps are accepted again
  // on return.
  void play(int sequence, int n = 1) {
    g.tap(at("on" + std::to_string(sequence), n));
    g.seconds(5.1);
  }
};

TEST_F(LightTest, EachStartControlGlowsItsSequenceOneSecondPerButton) {
  g.open(1);
  const std::pair<int, std::vector<int>> sequences[] = {{1, {5, 3, 2, 1, 4}}, {2, {1, 3, 5, 2, 4}}};
  for (const auto& [sequence, order] : sequences) {
    g.tap(at("on" + std::to_string(sequence)));
    for (int b : order) {
      // Samples in the middle of each button's second, when that button is bright and its
      // neighbours are dark, then steps to the second's end.
      g.seconds(0.5);
      EXPECT_GT(glow(b), 0.8) << "sequence " << sequence << " button " << b;
      for (int other = 1; other <= 5; ++other)
        if (other != b) {
          EXPECT_LT(glow(other), 0.2) << "sequence " << sequence << " button " << other;
        }
      g.seconds(0.5);
    }
    // A little time beyond the fifth second, since the next start control would be ignored while
    // the first sequence still runs.
    g.seconds(0.2);
  }
}

TEST_F(LightTest, RepeatingBothSequencesTurnsBothLampsGreenAndSolves) {
  g.open(1);
  play(1);
  press({5, 3, 2, 1, 4});
  EXPECT_TRUE(at("light1/green").active_self());
  EXPECT_FALSE(at("light1/red").active_self());
  EXPECT_FALSE(g.solved(1));
  play(2);
  press({1, 3, 5, 2, 4});
  EXPECT_TRUE(g.solved(1));
  g.seconds(0.4);
  EXPECT_FALSE(g.view(1).active_self());
}

TEST_F(LightTest, AWrongTapClearsTheRepetitionWithoutReplaying) {
  g.open(1);
  play(1);
  // The third button should be 2, so the tap on 1 is wrong; it drops the two right taps before it
  // and does not itself begin a new try.
  press({5, 3, 1});
  EXPECT_TRUE(lights().click_arr1.empty());
  EXPECT_EQ(glow(5), 0);
  EXPECT_EQ(g.sounds("sounds/wrong.wav"), 1);
  press({5, 3, 2, 1, 4});
  EXPECT_TRUE(at("light1/green").active_self()) << "the next try starts with b5";
}

TEST_F(LightTest, TapsAfterACompleteRepetitionOnlyLightTheirButton) {
  g.open(1);
  play(1);
  // The two extra taps on button 2 follow a finished repetition, so they neither lengthen the
  // stored list beyond five nor count as mistakes.
  press({5, 3, 2, 1, 4, 2, 2});
  EXPECT_EQ(lights().click_arr1.size(), 5u);
  EXPECT_EQ(glow(2), 1);
  EXPECT_EQ(g.sounds("sounds/wrong.wav"), 0);
}

TEST_F(LightTest, TapsDuringASequenceAndADoneSequenceAreIgnored) {
  g.open(1);
  g.tap(at("on1"));
  g.seconds(1);
  press({5});
  g.tap(at("on2"));
  EXPECT_EQ(lights().current_num, 1);
  EXPECT_TRUE(lights().click_arr1.empty());
  // Together with the second already spent, this passes the end of the five-second sequence.
  g.seconds(4.2);
  press({5, 3, 2, 1, 4});
  g.tap(at("on1"));
  // move would be false if a sequence had started, so true shows that the tap on on1 had no
  // effect.
  EXPECT_TRUE(lights().move) << "a done sequence does not play again";
}

TEST_F(LightTest, BothLampsGreenBeforeTheClueLogHintFalseAndClosingResets) {
  g.open(2, /*clue_seen=*/false);
  play(1, 2);
  press({5, 3, 2, 1, 4}, 2);
  play(2, 2);
  press({1, 3, 5, 2, 4}, 2);
  EXPECT_FALSE(g.solved(2));
  EXPECT_TRUE(g.log().contains("hint_false"));
  EXPECT_TRUE(at("light2/green", 2).active_self()) << "the lamps stay green";
  g.close();
  g.open(2, false);
  for (int n = 1; n <= 2; ++n) {
    EXPECT_FALSE(at("light" + std::to_string(n) + "/green", 2).active_self());
    EXPECT_TRUE(at("light" + std::to_string(n) + "/red", 2).active_self());
  }
  for (int b = 1; b <= 5; ++b) EXPECT_EQ(glow(b, 2), 0);
}

TEST_F(LightTest, ClosingDuringASequenceStopsItAndTapsComeBackAtTheNextOpening) {
  g.open(1);
  g.tap(at("on1"));
  // The closing falls in the second button's glow, with three more buttons still to come.
  g.seconds(1.2);
  g.close();
  g.open(1);
  EXPECT_TRUE(lights().move);
  g.seconds(1);
  for (int b = 1; b <= 5; ++b) EXPECT_EQ(glow(b), 0) << b;
}

TEST_F(LightTest, TheSkipSolvesAtOnce) {
  g.open(1);
  g.seconds(10.1);
  ASSERT_TRUE(g.skip().active_self());
  g.tap(g.skip());
  // No time passes between the tap and this check, so the skip has to solve directly and not
  // through a delayed step.
  EXPECT_TRUE(g.solved(1));
}

}  // namespace
}  // namespace corv::testing
