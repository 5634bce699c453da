// The count board and the find-same cards: swaps and sums, pairs and flips, the random deal, the
// skip and the reset.
#include <gtest/gtest.h>

#include "platform/scene/property.h"
#include "puzzle_fixture.h"
#include "puzzles/FindSame.h"
#include "puzzles/count_puzzle.h"

namespace corv::testing {
namespace {

// The fixture's faces in reading order: 1 3 2 / 2 5 4 / 6 4 3, so the middle row is 2+5+4 = 11 and
// the middle column 3+5+4 = 12.
struct CountTest : ::testing::Test {
  // In the puzzles_cards scene, view 1 holds the board with the faces above and view 3 one dealt
  // from the seed, so the tests that name tiles by their place stay on view 1.
  PuzzleFixture g{"puzzles_cards"};
  void SetUp() override { g.start(); }
  count_puzzle& board(int n = 1) { return g.puzzle<count_puzzle>(n, "board"); }
  Node& tile(int i, int n = 1) { return g.view(n).require("board/b" + std::to_string(i)); }
  // The first tap selects a tile and the second swaps it with the selected one. The 0.35 s wait
  // runs just past the third of a second after which the sums are checked and the board takes taps
  // again.
  void swap(int a, int b, int n = 1) {
    g.tap(tile(a, n));
    g.tap(tile(b, n));
    g.seconds(0.35);
  }
};

// Trading b2 and b3 leaves the middle row at 11 and turns the middle column from 12 into 11. The
// solve shows after the helper's 0.35 s, but the view closes a little later, hence the second
// wait.
TEST_F(CountTest, ASwapThatMakesBothLinesElevenSolves) {
  g.open(1);
  EXPECT_EQ(board().sums(), (std::pair{11, 12}));
  swap(2, 3);  // the 2 into the middle column: 2+5+4 = 11
  EXPECT_TRUE(g.log().contains("cnt...11...11"));
  EXPECT_TRUE(g.solved(1));
  g.seconds(0.4);
  EXPECT_FALSE(g.view(1).active_self());
}

TEST_F(CountTest, AnUnsolvedSwapTakesTheNextTapAfterAThirdOfASecond) {
  g.open(1);
  g.tap(tile(1));
  EXPECT_NEAR(tile(1).local_scale.x, 1, 0.02) << "the pulse starts from the tile's own scale";
  g.seconds(0.5);
  EXPECT_GT(tile(1).local_scale.x, 1.1) << "the selected tile pulses";
  g.tap(tile(1));
  EXPECT_EQ(board().mclip1, &tile(1)) << "tapping the selected tile again does nothing";
  g.tap(tile(9));
  // move is false from the second tap until the check has run, which keeps further taps out of a
  // swap in progress.
  EXPECT_FALSE(board().move);
  g.seconds(0.35);
  EXPECT_TRUE(board().move);
  // Tiles 1 and 9 are corners, outside both the middle row and the middle column, so exchanging
  // them leaves the sums at 11 and 12.
  EXPECT_FALSE(g.solved(1));
  EXPECT_FLOAT_EQ(tile(1).local_position.x, 120);
  EXPECT_FLOAT_EQ(tile(9).local_position.x, -120);
  EXPECT_FLOAT_EQ(tile(1).local_scale.x, 1);
  // val holds the place a tile stands on, here 9 turned into 1, while the face value is kept apart
  // in pro.
  EXPECT_EQ(tile(9).get_component<Property>()->val, 1) << "val follows the tile through swaps";
}

TEST_F(CountTest, ClosingMidSwapPutsEveryTileBackAndTheLateCheckOpensNothing) {
  g.open(1);
  g.tap(tile(2));
  g.tap(tile(3));  // this swap would solve the board
  g.close();
  // Half a second outlasts the swap's check, so a check that survived the closing would show up
  // here as a solve.
  g.seconds(0.5);
  EXPECT_FALSE(g.solved(1));
  g.open(1);
  EXPECT_FLOAT_EQ(tile(2).local_position.x, 0);
  EXPECT_FLOAT_EQ(tile(3).local_position.x, 120);
  EXPECT_TRUE(board().move);
  EXPECT_EQ(board().mclip1, nullptr);
}

TEST_F(CountTest, ACheckDueUnderAnInnerViewRunsOnceTheBoardShowsAgain) {
  g.open(1);
  g.tap(tile(2));
  g.tap(tile(3));
  g.cover_with_inner();
  g.seconds(0.5);
  EXPECT_FALSE(g.solved(1)) << "no solve behind the inner view";
  EXPECT_EQ(board().mclip1, &tile(2)) << "the pending swap is kept";
  g.uncover();
  // The check fell due while the board was covered. It has to run soon after the board shows
  // again, without another tap, for the solve to appear within 0.15 s.
  g.seconds(0.15);
  EXPECT_TRUE(g.solved(1));
}

TEST_F(CountTest, TheRandomDealRepeatsWithTheSeedAndIsNeverSolved) {
  auto deal = [](std::uint32_t seed) {
    // Each call builds its own fixture and sets the seed before start(), so two deals can agree
    // only through the seed and not through shared state.
    PuzzleFixture f{"puzzles_cards"};
    f.seed = seed;
    f.start();
    f.open(3);
    const Json values = f.puzzle<count_puzzle>(3, "board").state()["values"];
    EXPECT_NE(f.puzzle<count_puzzle>(3, "board").sums(), (std::pair{11, 11}));
    return values;
  };
  EXPECT_EQ(deal(7), deal(7));
  EXPECT_NE(deal(7), deal(8));
}

TEST_F(CountTest, FaceValuesThatCanNeverMakeElevenAreAContentProblem) {
  // With every face at 1, any line of three adds up to 3, so no arrangement reaches 11. The check
  // works on the scene values alone, before the view is opened.
  for (int i = 1; i <= 9; ++i) tile(i).get_component<Property>()->pro = 1;
  const auto problems = board().config_problems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].message.find("no placement"), std::string::npos);
}

// Plays the cards of view 2, where card i and card i + 5 form a pair; view 4 is the one dealt from
// the seed.
struct FindSameTest : ::testing::Test {
  PuzzleFixture g{"puzzles_cards"};
  void SetUp() override { g.start(); }
  FindSame& cards(int n = 2) { return g.puzzle<FindSame>(n, "cards"); }
  Node& card(int i, int n = 2) { return g.view(n).require("cards/b" + std::to_string(i)); }
  // A card shows its face when the x scale of its "ans" child is above zero, so this also answers
  // for a card caught in the middle of a flip.
  bool face_up(int i, int n = 2) { return card(i, n).require("ans").local_scale.x > 0; }
};

TEST_F(FindSameTest, APairStaysUpAndAWrongPairTurnsBackAfterASecond) {
  g.open(2);
  g.tap(card(1));
  g.tap(card(6));  // both pair 1
  EXPECT_FALSE(cards().move);
  g.seconds(1.0);
  EXPECT_TRUE(g.log().contains("correct..."));
  EXPECT_TRUE(face_up(1) && face_up(6));
  EXPECT_TRUE(cards().move);
  g.tap(card(1));
  EXPECT_EQ(cards().mclip1, nullptr) << "a found card is not tappable";

  g.tap(card(2));
  g.tap(card(3));
  g.seconds(1.05);
  EXPECT_TRUE(g.log().contains("wrongg..."));
  EXPECT_EQ(g.sounds("sounds/wrong.wav"), 1);
  g.seconds(0.6);
  EXPECT_FALSE(face_up(2) || face_up(3));
  EXPECT_FALSE(cards().move) << "taps wait 1.1 s after the pair test";
  // The pair test comes about 1 s after the second tap and taps return 1.1 s later, at about 2.1
  // s. The waits add up to 1.05 + 0.6 + 0.5 = 2.15 s, just past it.
  g.seconds(0.5);
  EXPECT_TRUE(cards().move);
}

TEST_F(FindSameTest, FivePairsOpenTheContainer) {
  g.open(2);
  for (int i = 1; i <= 5; ++i) {
    g.tap(card(i));
    g.tap(card(i + 5));
    // The wait lets the pair test finish and taps come back before the next pair is tried; without
    // it the following taps would be ignored.
    g.seconds(1.05);
  }
  EXPECT_TRUE(g.log().contains("cnt...10"));
  EXPECT_TRUE(g.solved(2));
}

TEST_F(FindSameTest, TheSkipSolvesATenthOfASecondAfterItsTap) {
  g.open(2);
  // The skip appears ten seconds after the opening, so the wait ends just beyond that.
  g.seconds(10.05);
  ASSERT_TRUE(g.skip().active_self());
  g.tap(g.skip());
  EXPECT_FALSE(g.solved(2));
  g.seconds(0.1);
  EXPECT_TRUE(g.solved(2));
}

TEST_F(FindSameTest, ClosingHalfPlayedShowsAllCardsFaceDown) {
  g.open(2);
  g.tap(card(1));
  g.tap(card(6));
  g.seconds(1.05);
  g.tap(card(2));
  // The closing now meets two kinds of state at once: a found pair lying face up and a single card
  // still turning.
  g.seconds(0.3);  // mid-flip
  g.close();
  g.open(2);
  for (int i = 1; i <= 10; ++i) {
    EXPECT_FALSE(face_up(i)) << i;
    EXPECT_FLOAT_EQ(card(i).local_rotation.y, 0) << i;
  }
  EXPECT_TRUE(cards().move);
  // A flip left running by the closing would have ended within this second and turned card 2 up.
  g.seconds(1);
  EXPECT_FALSE(face_up(2)) << "the interrupted flip does not finish later";
}

TEST_F(FindSameTest, TheRandomDealMovesCardsAndRepeatsWithTheSeed) {
  auto places = [](std::uint32_t seed) {
    PuzzleFixture f{"puzzles_cards"};
    f.seed = seed;
    f.start();
    f.open(4);
    std::vector<float> xs;
    // Only the x positions are compared, which is enough to tell the deals of seeds 3 and 4 apart.
    for (int i = 1; i <= 10; ++i) xs.push_back(f.view(4).require("cards/b" + std::to_string(i)).local_position.x);
    return xs;
  };
  EXPECT_EQ(places(3), places(3));
  EXPECT_NE(places(3), places(4));
}

}  // namespace
}  // namespace corv::testing
