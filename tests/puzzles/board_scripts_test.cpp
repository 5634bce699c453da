// The board fixtures' scripts: each solve script plays the solver's solution for its board, every
// script passes on each platform, and `--check` proves the boards solvable.
#include <gtest/gtest.h>

#include <filesystem>

#include "binary_run.h"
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
    {"boards_swap", 1, "solve.script", 0.35},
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

TEST(BoardScripts, TheFixturesPassTheirChecks) {
  for (const char* fixture : {"boards_swap"}) {
    ScratchFolder scratch;
    const RunResult r =
        run_corvanth({"--check", "--content", std::string(CORV_TEST_DATA) + "/" + fixture}, scratch.path());
    EXPECT_EQ(r.code, 0) << fixture << ":\n" << r.out << r.err;
  }
}

}  // namespace
}  // namespace corv::testing
