#pragma once
// The board search applied to fixtures: a board's solution as the taps a player makes, played
// through a running fixture or read back from a fixture's script.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "puzzle_fixture.h"
#include "puzzles/board_puzzle.h"
#include "puzzles/board_search.h"

namespace corv::testing {

inline constexpr std::size_t kSolverStates = 2000000;

// The search's moves for the board as it is configured (fails the test when there is none).
inline std::vector<BoardMove> solve(const BoardPuzzle& board, std::size_t max_states = kSolverStates) {
  const BoardSearch found = search_board(board.model(), max_states);
  EXPECT_EQ(found.result, BoardSearch::Result::solved)
      << board.class_name() << ": " << to_string(found.result) << " after " << found.visited << " states";
  return found.solution;
}

// Each move's taps, as script lines `tap <board_path>/<name>`, and a wait of `settle` seconds after each.
inline std::vector<std::string> solution_lines(const std::vector<BoardMove>& moves, const std::string& board_path,
                                               double settle) {
  std::vector<std::string> lines;
  char wait[32];
  std::snprintf(wait, sizeof wait, "wait %g", settle);
  for (const BoardMove& m : moves) {
    for (const std::string& t : m.taps) lines.push_back("tap " + board_path + "/" + t);
    lines.emplace_back(wait);
  }
  return lines;
}

// Plays the moves through the pointer, letting each settle.
inline void play_moves(PuzzleFixture& g, Node& board, const std::vector<BoardMove>& moves, double settle) {
  for (const BoardMove& m : moves) {
    for (const std::string& t : m.taps) g.tap(board.require(t));
    g.seconds(settle);
  }
}

// The lines of a script between the line `# solution` and the next blank line.
inline std::vector<std::string> script_solution(const std::filesystem::path& script) {
  std::ifstream in(script);
  std::vector<std::string> lines;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line == "# solution") {
      inside = true;
      continue;
    }
    if (!inside) continue;
    if (line.empty()) break;
    lines.push_back(line);
  }
  return lines;
}

}  // namespace corv::testing
