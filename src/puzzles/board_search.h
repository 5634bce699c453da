#pragma once
// Search over the states of a piece board: from a start state, the moves a player can make, until
// a solved state. Breadth-first, or best-first when the model gives an estimate of the moves still
// needed. Bounded by the number of states it visits, so `--check` and tests stay quick.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace corv {

// What a board's state is, is the model's: typically the slot of each piece.
using BoardState = std::vector<int>;

struct BoardMove {
  std::vector<std::string> taps;  // names under the board's object, tapped in this order
  BoardState next;                // the state after the move
};

struct BoardModel {
  BoardState start;
  std::function<std::vector<BoardMove>(const BoardState&)> moves;
  std::function<bool(const BoardState&)> solved;
  // Optional: how many moves are still needed at least (then best-first on moves made + estimate).
  std::function<int(const BoardState&)> estimate;
  // Optional: states with the same key are the same for the search (pieces of a group, say).
  std::function<BoardState(const BoardState&)> key;
};

struct BoardSearch {
  enum class Result { solved, unsolvable, bound_reached };
  Result result = Result::unsolvable;
  std::vector<BoardMove> solution;  // the moves from the start, in order
  std::size_t visited = 0;
};

BoardSearch search_board(const BoardModel& model, std::size_t max_states);

const char* to_string(BoardSearch::Result result);

}  // namespace corv
