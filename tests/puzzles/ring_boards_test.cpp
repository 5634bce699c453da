// The ring boards: turns move every piece on a ring one place, a gap on the ring passes nothing on,
// the groups of the sixteen-slot board, the exchanges of the four-button board, the solver's
// solutions and the fixed rings that leave slot 1 on no ring.
#include <gtest/gtest.h>

#include "board_solutions.h"
#include "platform/scene/property.h"
#include "puzzles/Swap_Move.h"
#include "puzzles/move_puzzle1.h"

namespace corv::testing {
namespace {

// SetUp only starts the game; each test opens the view it needs, because views 1 and 2 hold
// different boards.
struct RingTest : ::testing::Test {
  PuzzleFixture g{"boards_rings"};
  void SetUp() override { g.start(); }
  move_puzzle1& board(int n) { return g.puzzle<move_puzzle1>(n, "board"); }
  Node& node(const std::string& name, int n) { return g.view(n).require("board/" + name); }
  // The slot that piece i stands on now: the node's name stays with the piece while val changes
  // with each turn.
  int val(int i, int n) { return node("b" + std::to_string(i), n).get_component<Property>()->val; }
};

TEST_F(RingTest, ButtonOneMovesEachPieceOfItsRingOnePlaceOnce) {
  g.open(2);  // the class's own counts: twelve pieces from their own slots
  g.tap(node("b3", 2));
  EXPECT_TRUE(board(2).move) << "a tap on a piece changes nothing";
  g.tap(node("btn1", 2));
  EXPECT_FALSE(board(2).move);
  // 0.45 s and then 0.1 s bracket the end of the turn: the board is still shut at 0.45 s and open
  // again by 0.55 s, which is why later tests wait 0.55 s after a turn.
  g.seconds(0.45);
  EXPECT_FALSE(board(2).move) << "taps wait for the check";
  g.seconds(0.1);
  EXPECT_TRUE(board(2).move);
  // Entry i - 1 is the slot of piece i, so the fourth entry from the end, 12, says that b9 went
  // from slot 9 to slot 12. Pieces 1 to 6 are off the ring and keep their slots.
  const std::vector<int> want = {1, 2, 3, 4, 5, 6, 8, 9, 12, 7, 10, 11};  // 7->8, 8->9, 9->12, 12->11, 11->10, 10->7
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(val(i, 2), want[static_cast<std::size_t>(i - 1)]) << i;
  // Property's position belongs to the slot and does not travel with the piece: b10 now stands on
  // slot 7, whose place is still read from b7 although b7 itself has moved to slot 8.
  EXPECT_EQ(node("b10", 2).local_position, node("b7", 2).get_component<Property>()->position);
  EXPECT_TRUE(g.log().contains("ans...1,2,3,4,5,6,8,9,12,7,10,11,"));
}

TEST_F(RingTest, SlotOneLiesOnNoRingSoTheClassesOwnBoardNeverSolves) {
  g.open(2);
  const BoardModel m = board(2).model();
  for (int k = 1; k <= 16; ++k) {
    // Piece i stands on slot i, so a 1 left at index 0 means that this button did not move the
    // piece on slot 1. With all 16 buttons tried, no sequence of turns can move it either.
    BoardState start(16);
    for (int i = 0; i < 16; ++i) start[static_cast<std::size_t>(i)] = i + 1;
    EXPECT_EQ(move_puzzle1::turned(board(2).main_arr[static_cast<std::size_t>(k)], start)[0], 1) << "button " << k;
  }
  EXPECT_EQ(search_board(m, 1000).result, BoardSearch::Result::unsolvable);
  g.seconds(10.05);
  // An assertion that stops the test, since tapping a skip control that is not shown would prove
  // nothing about the skip.
  ASSERT_TRUE(g.skip().active_self());
  g.tap(g.skip());
  g.seconds(0.1);
  EXPECT_TRUE(g.solved(2));
}

// A ring is a cycle, so the slot its entry begins with does not matter: 3, 4, 10, 9 and 10, 9, 3,
// 4 both send 3 to 4 and 9 to 3. The test therefore compares the boards after the turn and not the
// table entries.
TEST_F(RingTest, ButtonsOnOneRingFromDifferentStartsTurnAlike) {
  g.open(1);
  const BoardState s = board(1).model().start;
  const SlotTable& rings = board(1).main_arr;
  EXPECT_EQ(move_puzzle1::turned(rings[9], s), move_puzzle1::turned(rings[11], s));
  EXPECT_EQ(move_puzzle1::turned(rings[13], s), move_puzzle1::turned(rings[16], s));
}

TEST_F(RingTest, TheSolversTurnsPutEveryGemOnItsColourInAnyOrder) {
  g.open(1);
  for (int i = 1; i <= 16; ++i)
    EXPECT_EQ(node("b" + std::to_string(i), 1).local_position,
              node("b" + std::to_string(val(i, 1)), 1).get_component<Property>()->position)
        << "piece " << i << " starts on its start slot";
  // The 0.55 s per move lets each turn finish; a tap during a turn would be ignored and the rest
  // of the solution would then act on the wrong board.
  play_moves(g, g.view(1).require("board"), solve(board(1)), 0.55);
  EXPECT_TRUE(g.solved(1));
  for (int i = 1; i <= 16; ++i) {
    // A piece may end on any slot of its group, so the test asks for membership and not for val
    // equal to i.
    const std::vector<int>& group = move_puzzle1::group_slots(i);
    EXPECT_NE(std::find(group.begin(), group.end(), val(i, 1)), group.end()) << i;
  }
}

TEST_F(RingTest, ClosingMidTurnShowsTheStartAndTheBoardTakesTheNextTurn) {
  g.open(1);
  const BoardState start = board(1).model().start;
  g.tap(node("btn1", 1));
  // The turn needs more than 0.45 s, so 0.2 s is in the middle of it. The wait after closing runs
  // past the moment the turn would have ended, so a leftover step that still fired would show up
  // in the values below.
  g.seconds(0.2);
  g.close();
  g.seconds(0.6);
  g.open(1);
  for (int i = 1; i <= 16; ++i) EXPECT_EQ(val(i, 1), start[static_cast<std::size_t>(i - 1)]) << i;
  // Piece 1 starts on slot 10 of this board, so its place is compared with the position kept by
  // b10.
  EXPECT_EQ(node("b1", 1).local_position, node("b10", 1).get_component<Property>()->position);
  EXPECT_TRUE(board(1).move);
  EXPECT_FALSE(board(1).press);
  g.tap(node("btn5", 1));
  g.seconds(0.55);
  // start[1] is the start slot of piece 2, which lies on the ring of btn5; a changed value shows
  // that the closed turn has not left the board shut.
  EXPECT_NE(val(2, 1), start[1]) << "the next turn runs";
}

// Unlike the fixture above, SetUp also opens view 1, the one view these tests use.
struct TurnsTest : ::testing::Test {
  PuzzleFixture g{"boards_turns"};
  void SetUp() override {
    g.start();
    g.open(1);
  }
  Swap_Move& board() { return g.puzzle<Swap_Move>(1, "board"); }
  Node& node(const std::string& name) { return g.view(1).require("board/" + name); }
  int val(int i) { return node("b" + std::to_string(i)).get_component<Property>()->val; }
};

TEST_F(TurnsTest, ARingWithGapsMovesWhatStandsOnIt) {
  g.tap(node("btn4"));  // 3 -> 4 -> 10 -> 9 -> 3; slots 9 and 10 are empty
  g.seconds(0.55);
  EXPECT_EQ(val(3), 4);
  EXPECT_EQ(val(4), 10);
  // Here the index is the slot and the value the piece, with 0 for an empty slot, the reverse of
  // val(). From 1 to 8 in order and four empty slots, piece 3 goes to slot 4 and piece 4 to slot
  // 10, while slots 3 and 9 receive the emptiness of 9 and 10.
  EXPECT_EQ(board().state()["slots"], Json::parse("[1,2,0,3,5,6,7,8,0,4,0,0]"));
  g.tap(node("btn3"));  // 9 -> 10 -> 11 -> 12
  g.seconds(0.55);
  EXPECT_EQ(val(4), 11);
  EXPECT_TRUE(board().move);
}

TEST_F(TurnsTest, OnlyPiecesOnPairedSlotsAreSelectedAndExchange) {
  g.tap(node("b1"));
  EXPECT_EQ(board().mclip1, nullptr) << "slot 1 has an empty exchange entry";
  g.tap(node("b2"));
  EXPECT_EQ(board().mclip1, &node("b2"));
  // With b2 selected, the view control flips the pieces on the slots paired with slot 2, b8 among
  // them. The two waits add up to 1.05 s, just past both halves of the flip.
  g.tap(g.view(1).require("view"));
  g.seconds(0.5);
  EXPECT_NE(node("b8").local_rotation.z, 0) << "the first half takes 0.5 s";
  g.seconds(0.55);
  EXPECT_NEAR(node("b8").local_rotation.z, 0, 1e-3);
  g.tap(node("b7"));
  EXPECT_EQ(g.sounds("sounds/wrong.wav"), 1);
  // The refused exchange with b7 is over, so b2 is selected afresh before b8 is tapped.
  g.tap(node("b2"));
  g.tap(node("b8"));
  g.seconds(0.35);
  EXPECT_EQ(val(2), 8);
  EXPECT_EQ(val(8), 2);
}

TEST_F(TurnsTest, TheSolversMovesSolveTheBoard) {
  play_moves(g, g.view(1).require("board"), solve(board()), 0.55);
  EXPECT_TRUE(g.solved(1));
  // The board has eight pieces, so a count of 8 means that all of them are in place.
  EXPECT_TRUE(g.log().contains("cnt...8"));
}

}  // namespace
}  // namespace corv::testing
