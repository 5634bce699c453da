// The button-move path board: its moves and refusals, the path search, the gate, the skip and the
// reset, on the fixture board whose cells 4, 14 and 27 are blocked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "binary_run.h"
#include "platform/scene/property.h"
#include "platform/widgets/selection_marks.h"
#include "puzzle_fixture.h"
#include "puzzles/Btn_Move2.h"

namespace corv::testing {
namespace {

namespace fs = std::filesystem;

// Plays the board by tapping its buttons in a running game, then reads back the token's cell, the
// lit lamps, the crosses and the log. On a grid six cells wide, button 1 moves down, 2 right, 3 up
// and 4 left, so from cell 1 they lead to 7 or 2, or off the board. Full paths come from the
// board's own search and are pressed one button at a time. A view has to be open before its board
// is pressed, and closing it puts the token back on cell 1. The last test gives the same path to
// the built binary.
struct BtnMove2Test : ::testing::Test {
  PuzzleFixture g{"boards_btn_move2"};
  void SetUp() override { g.start(); }
  Btn_Move2& board(int n = 1) { return g.puzzle<Btn_Move2>(n, "board"); }
  Node& token(int n = 1) { return g.view(n).require("board/b1"); }
  Node& mark(int cell, const char* name, int n = 1) {
    return g.view(n).require("board/h" + std::to_string(cell) + "/" + name);
  }
  // The cell comes from the token's Property value, not from its position, so the two can be
  // checked separately.
  int at(int n = 1) { return token(n).get_component<Property>()->val; }
  std::vector<int> lit(int n = 1) {
    std::vector<int> out;
    const Json state = board(n).state();
    for (const auto& v : state["lamps"]) out.push_back(v.get<int>());
    return out;
  }
  // Button presses, each followed by the move and its check.
  void press(const std::vector<int>& buttons, int n = 1) {
    for (int b : buttons) {
      g.tap(g.view(n).require("board/btn" + std::to_string(b)));
      // A move lasts half a second and taps made meanwhile are ignored, so a shorter wait would
      // lose the next button.
      g.seconds(0.6);
    }
  }
  std::vector<int> solution() {
    const Btn_Move2::PathSearch s = Btn_Move2::find_path(board().blocked_cells(), 200000);
    EXPECT_FALSE(s.exhausted);
    // An empty list stands for no path: pressing it leaves the token on cell 1, and the checks
    // that follow fail.
    return s.buttons.value_or(std::vector<int>{});
  }
};

TEST_F(BtnMove2Test, MovesAndRefusals) {
  struct Case {
    const char* what;
    std::vector<int> buttons;
    int cell;
    std::vector<int> lit;
    int cross;  // a blocked cell whose cross shows, or 0
  };
  const Case cases[] = {
      {"a button works before the token is tapped", {1}, 7, {1, 7}, 0},
      {"from cell 1 up and left leave the board", {3, 4}, 1, {1}, 0},
      {"a lit cell is not entered again", {1, 3}, 7, {1, 7}, 0},
      {"a blocked cell shows its cross and keeps the token", {2, 2, 2}, 3, {1, 2, 3}, 4},
      {"from cell 6 right leaves the board", {1, 2, 2, 2, 2, 2, 3, 2}, 6, {1, 6, 7, 8, 9, 10, 11, 12}, 0},
  };
  for (const Case& c : cases) {
    // Opening and closing inside the loop starts each case on cell 1; without the close, lamps lit
    // by one case would block moves in the next.
    g.open(1);
    press(c.buttons);
    EXPECT_EQ(at(), c.cell) << c.what;
    EXPECT_EQ(lit(), c.lit) << c.what;
    EXPECT_NEAR(token().local_position.x, g.view(1).require("board/h" + std::to_string(c.cell)).local_position.x, 1e-3)
        << c.what;
    for (int blocked : {4, 14, 27}) EXPECT_EQ(mark(blocked, "not").active_self(), blocked == c.cross) << c.what;
    EXPECT_TRUE(board().move) << c.what;
    EXPECT_FALSE(g.solved(1)) << c.what;
    g.close();
  }
}

TEST_F(BtnMove2Test, TheTokenMovesForHalfASecondWithTapsClosed) {
  g.open(1);
  g.tap(g.view(1).require("board/btn1"));
  EXPECT_FALSE(board().move);
  g.seconds(0.25);
  // y falls from cell 1 to cell 7, so halfway through the move the token must lie between the two,
  // more than one unit from either.
  const float y1 = g.view(1).require("board/h1").local_position.y, y7 = g.view(1).require("board/h7").local_position.y;
  EXPECT_LT(token().local_position.y, y1 - 1) << "on its way";
  EXPECT_GT(token().local_position.y, y7 + 1);
  g.tap(g.view(1).require("board/btn2"));  // ignored while it moves
  // Now 0.6 s have passed since the first press, so the move is over; cell 7 rather than 8 shows
  // that the second tap was dropped, not queued.
  g.seconds(0.35);
  EXPECT_EQ(at(), 7);
  EXPECT_TRUE(board().move);
  EXPECT_TRUE(mark(7, "glow").active_self());
}

TEST_F(BtnMove2Test, TappingTheTokenPulsesItAndRaisesIt) {
  g.open(1);
  // The Property keeps the resting scale and sort order, the base for judging the live values
  // while the token pulses.
  const Property& rec = *token().get_component<Property>();
  g.tap(token());
  EXPECT_EQ(token().sort_order, rec.sort_order + 5);
  g.seconds(0.45);
  EXPECT_GT(token().local_scale.x, rec.scale.x * 1.1f) << "growing to 115 %";
  g.tap(token());  // a second tap starts the pulse again from the recorded scale
  EXPECT_LT(token().local_scale.x, rec.scale.x * 1.03f);
  g.seconds(0.45);
  EXPECT_GT(token().local_scale.x, rec.scale.x * 1.1f);
  // Two pulses multiplied together would exceed 1.1 x 1.1 = 1.21 times the recorded scale, well
  // over this limit.
  EXPECT_LT(token().local_scale.x, rec.scale.x * 1.151f) << "not on top of the first pulse";
  EXPECT_NE(token().get_component<SelectionMarks>(), nullptr) << "marked as well as pulsing";
  press({2});
  EXPECT_EQ(at(), 2) << "the pulsing token moves";
  g.close();
  EXPECT_EQ(token().get_component<SelectionMarks>(), nullptr) << "closing the view lets it go";
}

TEST_F(BtnMove2Test, TheSearchedPathSolvesTheBoard) {
  const std::vector<int> path = solution();
  // The path starts on one open cell and enters each of the others once: 36 cells less 3 blocked
  // leaves 33, hence 32 presses.
  ASSERT_EQ(path.size(), 32u) << "33 open cells";
  g.open(1);
  press(path);
  EXPECT_TRUE(g.log().contains("cnt...36"));
  EXPECT_TRUE(g.log().contains("sucesss"));
  EXPECT_TRUE(g.solved(1));
  g.seconds(0.3);
  EXPECT_FALSE(g.view(1).active_self()) << "the view closed";
}

TEST_F(BtnMove2Test, TheSearchTellsUnsolvableBoardsAndItsBound) {
  // Indexed by cell number, 1 to 36, so element 0 stays unused.
  std::array<bool, 37> blocked{};
  for (int c : {4, 14, 27}) blocked[static_cast<std::size_t>(c)] = true;
  EXPECT_TRUE(Btn_Move2::find_path(blocked, 200000).buttons);
  // A search stopped by its bound has to say so: no buttons together with exhausted set means
  // undecided, while no buttons without it means that no path exists.
  const Btn_Move2::PathSearch tight = Btn_Move2::find_path(blocked, 10);
  EXPECT_TRUE(tight.exhausted);
  EXPECT_FALSE(tight.buttons);
  // With nothing blocked a path takes 35 steps, and each step changes colour, so an odd number of
  // them cannot join two cells of one colour.
  std::array<bool, 37> none{};
  const Btn_Move2::PathSearch open = Btn_Move2::find_path(none, 200000);
  EXPECT_FALSE(open.buttons) << "36 open cells: 1 and 36 have the same colour, a path alternates";
  EXPECT_FALSE(open.exhausted);
  blocked[14] = false;
  blocked[25] = true;  // the colours fit, but the corner cell 31 is left with one way in
  const Btn_Move2::PathSearch walled = Btn_Move2::find_path(blocked, 200000);
  EXPECT_FALSE(walled.buttons);
  EXPECT_FALSE(walled.exhausted);
}

TEST_F(BtnMove2Test, ReachingCellThirtySixEarlyCountsNothing) {
  g.open(1);
  // Five moves down lead from 1 to 1 + 5 x 6 = 31, and five to the right on to 36, leaving most
  // cells unlit.
  press({1, 1, 1, 1, 1, 2, 2, 2, 2, 2});
  EXPECT_EQ(at(), 36);
  EXPECT_TRUE(g.log().contains("cnt...0")) << "only counted on cell 36 with every cell lit";
  EXPECT_FALSE(g.solved(1));
  press({4});
  EXPECT_EQ(at(), 36) << "cell 35 is lit";
}

TEST_F(BtnMove2Test, WithoutTheClueTheFinishedPathIsRefused) {
  const std::vector<int> path = solution();
  g.open(2, /*clue_seen=*/false);
  g.seconds(10.5);
  EXPECT_FALSE(g.skip().active_self()) << "no skip before the clue is seen";
  press(path, 2);
  EXPECT_TRUE(g.log().contains("hint_false"));
  EXPECT_FALSE(g.solved(2));
  EXPECT_TRUE(board(2).move);
  EXPECT_EQ(at(2), 36);
  g.close();
  // Reopening starts the board over, so the whole path is pressed again, this time with the clue
  // flag set.
  g.open(2, /*clue_seen=*/true);
  press(path, 2);
  EXPECT_TRUE(g.solved(2)) << "the same path once the clue is seen";
}

TEST_F(BtnMove2Test, ClosingHalfWayThroughAMoveResetsTheBoard) {
  g.open(1);
  press({2, 2, 2});  // the cross of cell 4 shows
  g.tap(g.view(1).require("board/btn1"));
  g.seconds(0.2);
  g.close();
  // Longer than the 0.3 s the interrupted move had left, so a move that outlived the close would
  // have landed by now and would show below.
  g.seconds(1);
  g.open(1);
  const Property& rec = *token().get_component<Property>();
  EXPECT_EQ(at(), 1);
  EXPECT_EQ(token().local_position.x, rec.position.x);
  EXPECT_EQ(token().local_position.y, rec.position.y);
  EXPECT_EQ(lit(), std::vector<int>{1});
  EXPECT_FALSE(mark(4, "not").active_self());
  EXPECT_TRUE(board().move);
  press({1});
  EXPECT_EQ(at(), 7);
}

TEST_F(BtnMove2Test, AnInnerViewKeepsTheBoard) {
  g.open(1);
  press({1, 2});
  // The view is hidden here as it is on closing, but with inner_open set beforehand; the board
  // must keep its state in this case and reset in the other.
  g.cover_with_inner();
  g.uncover();
  EXPECT_EQ(at(), 8);
  EXPECT_EQ(lit(), (std::vector<int>{1, 7, 8}));
}

TEST_F(BtnMove2Test, TheSkipSolvesIt) {
  g.open(1);
  g.seconds(10.1);
  ASSERT_TRUE(g.skip().active_self());
  g.tap(g.skip());
  g.seconds(0.15);
  EXPECT_TRUE(g.solved(1));
}

// The searched path, written as a script and played by the built binary on every platform.
TEST_F(BtnMove2Test, TheSearchedPathPlaysThroughTheDriver) {
  const std::vector<int> path = solution();
  ASSERT_FALSE(path.empty());
  for (const char* platform : {"desktop", "web", "android"}) {
    // A new folder for each platform keeps data saved by one run, such as the solved view, out of
    // the next.
    ScratchFolder scratch;
    std::ofstream script(scratch.path() / "solve.script");
    script << "tap Bg1/zoom1\nexpect state puzzle Btn_Move2\n";
    for (int b : path) script << "tap zoom_container/zoom1/board/btn" << b << "\nwait 0.6\n";
    script << "expect state code_arr[1] true\nwait 0.4\nexpect inactive zoom_container/zoom1\n";
    // Closing writes out what is still buffered; the binary runs while this stream is in scope and
    // could otherwise read a cut-off script.
    script.close();
    const RunResult r = run_corvanth(
        {"--headless", "--content", (fs::path(CORV_TEST_DATA) / "boards_btn_move2").string(), "--platform", platform,
         "--data-dir", (scratch.path() / "data").string(), "--script", (scratch.path() / "solve.script").string()},
        scratch.path());
    EXPECT_EQ(r.code, 0) << platform << ":\n" << r.err;
  }
}

}  // namespace
}  // namespace corv::testing
