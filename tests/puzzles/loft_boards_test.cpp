// The boards of the built-in game's cellar and loft: the search solves each as the scene
// configures it, and the walkthrough plays exactly the search's moves on each.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/content_location.h"
#include "binary_run.h"
#include "board_solutions.h"
#include "puzzles/Btn_Move2.h"

namespace corv::testing {
namespace {

namespace fs = std::filesystem;

// The built-in content, loaded as a fixture.
std::string builtin_scene() { return fs::relative(builtin_content_dir(), CORV_TEST_DATA).string(); }

// The walkthrough's taps under `prefix` ("Zoom/zoom41/board/"), by the name after it, in order.
std::vector<std::string> walkthrough_taps(const std::string& prefix) {
  std::istringstream in(read_text(fs::path(builtin_content_dir()) / "walkthrough.script"));
  std::vector<std::string> taps;
  const std::string tap = "tap " + prefix;
  for (std::string line; std::getline(in, line);)
    if (line.rfind(tap, 0) == 0) taps.push_back(line.substr(tap.size()));
  return taps;
}

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& t : v) s += (s.empty() ? "" : " ") + t;
  return s;
}

struct LoftBoards : ::testing::Test {
  PuzzleFixture g{builtin_scene()};
  void SetUp() override { g.start(); }
  BoardPuzzle& board(int view) {
    auto* b = dynamic_cast<BoardPuzzle*>(g.view(view).require("board").components().front().get());
    if (!b) throw std::runtime_error("view " + std::to_string(view) + " has no board");
    return *b;
  }
};

// Starts play and opens view n through its trigger in the loft, its clue seen.
void open_in_loft(PuzzleFixture& g, int n) { g.play_and_open(n); }

struct Shipped {
  int view;
  const char* kind;
  std::size_t most_moves;  // what a player can be asked to find
};

TEST_F(LoftBoards, EachBoardIsSolvedByTheSearchAndTheWalkthroughPlaysItsMoves) {
  const Shipped boards[] = {
      {60, "Swap_All_in_One", 6},   // the leaded window: swaps within colour groups
      {61, "Swap_All_in_One", 12},  // the roost board: tokens onto several empty spots
      {62, "move_puzzle1", 6},      // the jewel case: ring turns
      {63, "Swap_All_in_One", 12},  // the letter tiles: one empty place
      {64, "Swap_Move", 20},        // the numbering engine: ring turns and paired exchanges
  };

  for (const Shipped& b : boards) {
    SCOPED_TRACE("view " + std::to_string(b.view));
    BoardPuzzle& puzzle = board(b.view);
    EXPECT_EQ(puzzle.class_name(), b.kind);
    EXPECT_TRUE(puzzle.config_problems().empty());
    const std::vector<BoardMove> moves = solve(puzzle);
    EXPECT_GT(moves.size(), 0u) << "the board must not start solved";
    EXPECT_LE(moves.size(), b.most_moves);
    std::vector<std::string> taps;
    for (const BoardMove& m : moves) taps.insert(taps.end(), m.taps.begin(), m.taps.end());
    EXPECT_EQ(joined(walkthrough_taps("Zoom/zoom" + std::to_string(b.view) + "/board/")), joined(taps));
  }
}

// The button beside a board flips the pieces a selected piece may move to, and only those.
TEST_F(LoftBoards, TheNeighboursAndPairsButtonsFlipWhatTheSelectedPieceMayTradeWith) {
  struct Case {
    int view;
    const char* selected;
    std::vector<std::string> flipped, still;
  };
  const Case cases[] = {
      {60, "b5", {"b2", "b4", "b6", "b8"}, {"b1", "b3", "b7", "b9"}},  // the centre pane's four neighbours
      {64, "b2", {"b8"}, {"b1", "b3", "b4", "b5", "b6", "b7"}},        // plate 2's socket is paired with 8's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("view " + std::to_string(c.view));
    PuzzleFixture fresh{builtin_scene()};
    fresh.start();
    open_in_loft(fresh, c.view);
    Node& board = fresh.view(c.view).require("board");
    fresh.tap(board.require(c.selected));
    fresh.frames();
    fresh.tap(fresh.view(c.view).require("view"));
    fresh.seconds(0.15);
    for (const std::string& f : c.flipped) EXPECT_NE(board.require(f).local_rotation.z, 0.0f) << f;
    for (const std::string& f : c.still) EXPECT_EQ(board.require(f).local_rotation.z, 0.0f) << f;
    fresh.seconds(1.2);
    for (const std::string& f : c.flipped) EXPECT_NEAR(std::fmod(board.require(f).local_rotation.z + 360.0f, 360.0f), 0.0f, 1e-3) << f;
  }
}

TEST_F(LoftBoards, TheFloorGridsPathIsTheSearchedOneAndTheWalkthroughWalksIt) {
  const auto* grid = g.view(20).require("board").get_component<Btn_Move2>();
  ASSERT_NE(grid, nullptr);
  const Btn_Move2::PathSearch found = Btn_Move2::find_path(grid->blocked_cells(), 5000000);
  ASSERT_TRUE(found.buttons.has_value());
  std::vector<std::string> taps;
  for (int b : *found.buttons) taps.push_back("btn" + std::to_string(b));
  EXPECT_EQ(joined(walkthrough_taps("Zoom/zoom20/board/")), joined(taps));
}

}  // namespace
}  // namespace corv::testing
