// The sliding board with one hole and the token board: slides into the hole, token moves onto
// spots, refusals and their pause, the solver's solutions and the class's own answers that no play
// reaches.
#include <gtest/gtest.h>

#include "board_solutions.h"
#include "platform/scene/property.h"
#include "puzzles/backup_empty1.h"
#include "puzzles/backup_swap_empty1.h"

namespace corv::testing {
namespace {

// Plays two boards on which a tap exchanges the places of two pieces: one slides pieces into a
// single hole, the other moves selected tokens onto free spots. In both, val holds the slot a
// piece stands on, and taps are refused while a move runs, so the tests wait 0.55 s to get past
// it. The boards of view 1 are solved by playing the solver's moves, whereas the search shows that
// the answers of view 2 cannot be reached.
struct SlideTest : ::testing::Test {
  PuzzleFixture g{"boards_slide"};
  void SetUp() override {
    g.start();
    g.open(1);
  }
  backup_empty1& board(int n = 1) { return g.puzzle<backup_empty1>(n, "board"); }
  Node& piece(int i, int n = 1) { return g.view(n).require("board/b" + std::to_string(i)); }
  int val(int i) { return piece(i).get_component<Property>()->val; }
};

TEST_F(SlideTest, ATappedPieceSlidesIntoTheHoleWhichTakesItsPlace) {
  g.tap(piece(3));
  EXPECT_FALSE(board().move);
  // mclip2 points at the hole, piece b1, from the start and is kept through a slide, so one tap on
  // another piece is enough to move it.
  EXPECT_EQ(board().mclip2, &piece(1)) << "the hole stays known";
  g.seconds(0.55);
  EXPECT_EQ(val(3), 1);
  EXPECT_EQ(val(1), 3);
  EXPECT_FLOAT_EQ(piece(3).local_position.x, -120);
  EXPECT_FLOAT_EQ(piece(1).local_position.x, 120);
  EXPECT_TRUE(board().move);
  EXPECT_EQ(board().state()["slots"], Json::parse("[3,2,1]"));
}

TEST_F(SlideTest, TappingTheHoleIsRefusedAndTapsWaitHalfASecond) {
  g.tap(piece(1));
  EXPECT_EQ(g.sounds("sounds/wrong.wav"), 1);
  EXPECT_EQ(board().mclip1, nullptr);
  g.seconds(0.2);
  g.tap(piece(2));
  EXPECT_EQ(val(2), 2) << "the tap within 0.5 s is ignored";
  EXPECT_EQ(board().mclip1, nullptr);
  // 0.2 s plus 0.35 s make 0.55 s since the refusal, just past its half-second pause.
  g.seconds(0.35);
  g.tap(piece(2));
  g.seconds(0.55);
  EXPECT_EQ(val(2), 1);
}

TEST_F(SlideTest, TheSolversSlidesSolveTheBoardAndTheClassesOwnAnswerIsOutOfReach) {
  play_moves(g, g.view(1).require("board"), solve(board()), 0.55);
  EXPECT_TRUE(g.solved(1));
  // Gives the solved view time to close before the other one is opened.
  g.seconds(0.4);
  g.open(2);
  const BoardSearch found = search_board(board(2).model(), 1000);
  EXPECT_EQ(found.result, BoardSearch::Result::unsolvable) << "piece b2 would have to reach slot 7";
  // Three pieces have 3 x 2 x 1 = 6 arrangements, so the search ended because it had tried them
  // all and not because it hit its limit.
  EXPECT_EQ(found.visited, 6u) << "every arrangement of three";
}

TEST_F(SlideTest, ClosingMidSlideShowsTheStartWithTheHoleStillKnown) {
  g.tap(piece(2));
  // Stops inside the half-second slide, so the closing has to undo a move that has begun but not
  // ended.
  g.seconds(0.2);
  g.close();
  g.seconds(0.5);
  g.open(1);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(val(i), i);
  EXPECT_FLOAT_EQ(piece(2).local_position.x, 0);
  EXPECT_EQ(board().mclip2, &piece(1));
  g.tap(piece(2));
  g.seconds(0.55);
  EXPECT_EQ(val(2), 1) << "the board takes the next slide";
}

// Opens the token board of view 1 for each test; pieces 1 and 2 are the tokens, 3 and 4 the spots.
struct TokenTest : ::testing::Test {
  PuzzleFixture g{"boards_tokens"};
  void SetUp() override {
    g.start();
    g.open(1);
  }
  backup_swap_empty1& board(int n = 1) { return g.puzzle<backup_swap_empty1>(n, "board"); }
  Node& piece(int i, int n = 1) { return g.view(n).require("board/b" + std::to_string(i)); }
  int val(int i) { return piece(i).get_component<Property>()->val; }
};

TEST_F(TokenTest, AMovedTokenStaysSelectedAndMovesAgainAtOnce) {
  // pro tells the two kinds apart: 1 for a token, which can be selected, and 0 for a spot, which
  // can only receive one.
  EXPECT_EQ(piece(1).get_component<Property>()->pro, 1);
  EXPECT_EQ(piece(3).get_component<Property>()->pro, 0);
  g.tap(piece(3));
  EXPECT_EQ(board().mclip1, nullptr) << "a spot with no token selected does nothing";
  g.tap(piece(1));
  g.tap(piece(4));
  EXPECT_FALSE(board().move);
  g.tap(piece(3));  // during the move: ignored
  g.seconds(0.55);
  EXPECT_EQ(val(1), 4);
  EXPECT_EQ(val(3), 3);
  EXPECT_EQ(board().mclip1, &piece(1));
  // Token 1 is still selected, so a single tap moves it on. It leaves slot 4 for slot 3, and the
  // spot it displaces takes slot 4.
  g.tap(piece(3));
  g.seconds(0.55);
  EXPECT_EQ(val(1), 3);
  EXPECT_EQ(val(3), 4);
}

TEST_F(TokenTest, TappingTheOtherTokenMovesTheSelectionAndLeavesNoTokenEnlarged) {
  g.tap(piece(1));
  g.seconds(0.4);
  EXPECT_GT(piece(1).local_scale.x, 1.05);
  g.tap(piece(2));
  EXPECT_EQ(board().mclip1, &piece(2));
  EXPECT_FLOAT_EQ(piece(1).local_scale.x, 1);
  // A pulse that was still running would have enlarged the first token again by now, which the
  // check right after the tap could not show.
  g.seconds(0.3);
  EXPECT_FLOAT_EQ(piece(1).local_scale.x, 1) << "its pulse is stopped";
}

TEST_F(TokenTest, TheSolversMovesSolveTheBoardAndTheClassesOwnAnswerIsOutOfReach) {
  play_moves(g, g.view(1).require("board"), solve(board()), 0.55);
  EXPECT_TRUE(g.solved(1));
  EXPECT_TRUE(g.log().contains("ans...3,4,2,1,"));
  g.seconds(0.4);
  g.open(2);
  // A move only exchanges two slot numbers, so two pieces can never share one, whatever the order
  // of moves.
  EXPECT_EQ(search_board(board(2).model(), 1000).result, BoardSearch::Result::unsolvable)
      << "every piece on slot 0";
}

}  // namespace
}  // namespace corv::testing
