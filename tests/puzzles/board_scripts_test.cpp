// The board fixtures' scripts: each solve script plays the solver's solution for its board, and
// every script passes on each platform.
#include <gtest/gtest.h>

#include <filesystem>

#include "board_solutions.h"
#include "play_scripts.h"

namespace corv::testing {
namespace {

namespace fs = std::filesystem;

struct SolveScript {
  const char* fixture;
  int view;
  const char* script;
  double settle;  // seconds after each move
};

const SolveScript kSolveScripts[] = {
    {"boards_swap", 1, "solve.script", 0.35},   {"boards_count", 1, "solve.script", 0.35},
    {"boards_picture", 1, "solve.script", 0.35}, {"boards_slide", 1, "solve.script", 0.55},
    {"boards_tokens", 1, "solve.script", 0.55},  {"boards_rings", 1, "solve.script", 0.55},
    {"boards_turns", 1, "solve.script", 0.55},
};

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

TEST(BoardScripts, EachSolveScriptPlaysTheSolversSolution) {
  for (const SolveScript& c : kSolveScripts) {
    PuzzleFixture g{c.fixture};
    g.start();
    g.open(c.view);
    Node& board = g.view(c.view).require("board");
    const std::string path = "zoom_container/zoom" + std::to_string(c.view) + "/board";
    const std::vector<std::string> lines =
        solution_lines(solve(*board.get_component<BoardPuzzle>()), path, c.settle);
    EXPECT_EQ(script_solution(fs::path(CORV_TEST_DATA) / c.fixture / c.script), lines)
        << c.fixture << "/" << c.script << " should hold, after \"# solution\":\n"
        << joined(lines);
  }
}

TEST(BoardScripts, Swap) { play_scripts("boards_swap"); }
TEST(BoardScripts, Count) { play_scripts("boards_count"); }
TEST(BoardScripts, Picture) { play_scripts("boards_picture"); }
TEST(BoardScripts, Slide) { play_scripts("boards_slide"); }
TEST(BoardScripts, Tokens) { play_scripts("boards_tokens"); }
TEST(BoardScripts, Rings) { play_scripts("boards_rings"); }
TEST(BoardScripts, Turns) { play_scripts("boards_turns"); }

}  // namespace
}  // namespace corv::testing
