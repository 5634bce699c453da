/*
 * Decides whether a puzzle can be finished by play and gives the reason when it cannot.
 * Configuration problems are tested first, so the searches only run on values that fit their kind.
 */
#include "puzzles/puzzle_solvability.h"

#include "puzzles/Btn_Move2.h"
#include "puzzles/board_puzzle.h"
#include "puzzles/board_search.h"
#include "puzzles/reachability_checks.h"
#include "puzzles/register_boards.h"

namespace corv {

std::optional<std::string> unsolvable_by_play(const Puzzle& puzzle) {
  if (const auto problems = puzzle.config_problems(); !problems.empty())
    return "its scene values do not fit the kind (" + problems.front().message + ")";
  if (const auto* board = dynamic_cast<const BoardPuzzle*>(&puzzle)) {
    const BoardSearch found = search_board(board->model(), kBoardCheckStates);
    if (found.result == BoardSearch::Result::solved) return std::nullopt;
    // Reaching the bound proves nothing about the board, hence a different reason from a search
    // that ran to its end.
    if (found.result == BoardSearch::Result::bound_reached)
      return "no solution of its board was found within " + std::to_string(kBoardCheckStates) + " states";
    return "its board cannot be solved by play from its start";
  }
  if (const auto* path = dynamic_cast<const Btn_Move2*>(&puzzle)) {
    const Btn_Move2::PathSearch found = Btn_Move2::find_path(path->blocked_cells(), kReachabilityBound);
    if (found.buttons) return std::nullopt;
    // Here exhausted means that the bound ran out, not that every path was tried.
    return found.exhausted ? "no path was found within the search's bound" : "no path leads through every open cell";
  }
  return std::nullopt;
}

}  // namespace corv
