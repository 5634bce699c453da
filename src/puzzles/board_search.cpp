/*
 * Explores a board's states from the model's start and returns the taps that lead to the first
 * solved state it takes out for expansion. Each state found is kept as a visit with the index of
 * the visit it came from, so the solution is read backwards along those indexes. A hash map of
 * keys stops equal states from being stored twice, and either a queue or a heap holds the indexes
 * still to expand.
 */
#include "puzzles/board_search.h"

#include <algorithm>
#include <deque>
#include <queue>
#include <unordered_map>

namespace corv {

namespace {

struct StateHash {
  std::size_t operator()(const BoardState& s) const {
    std::size_t h = s.size();
    for (int v : s) h ^= static_cast<std::size_t>(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
  }
};

struct Visit {
  BoardState state;
  std::size_t parent;
  BoardMove move;  // the move that led here (its `next` left empty; `state` holds it)
  int depth;
};

BoardSearch path_to(std::vector<Visit>& visits, std::size_t at) {
  BoardSearch out;
  out.result = BoardSearch::Result::solved;
  // Visit 0 is the start and has no move, so the walk stops there; the moves come out goal first
  // and are reversed below.
  for (std::size_t i = at; i != 0; i = visits[i].parent) {
    visits[i].move.next = visits[i].state;
    out.solution.push_back(std::move(visits[i].move));
  }
  std::reverse(out.solution.begin(), out.solution.end());
  return out;
}

}  // namespace

BoardSearch search_board(const BoardModel& model, std::size_t max_states) {
  auto key_of = [&](const BoardState& s) { return model.key ? model.key(s) : s; };
  std::vector<Visit> visits;
  std::unordered_map<BoardState, std::size_t, StateHash> seen;
  visits.push_back({model.start, 0, {}, 0});
  seen.emplace(key_of(model.start), 0);

  // Breadth-first takes the visits in order; best-first by moves made + estimate.
  using Entry = std::pair<int, std::size_t>;
  // `std::greater` puts the smallest total on top; equal totals go to the earlier visit.
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  std::deque<std::size_t> fifo;
  const bool best_first = static_cast<bool>(model.estimate);
  if (best_first)
    open.push({model.estimate(model.start), 0});
  else
    fifo.push_back(0);

  while (best_first ? !open.empty() : !fifo.empty()) {
    std::size_t at;
    if (best_first) {
      at = open.top().second;
      open.pop();
    } else {
      at = fifo.front();
      fifo.pop_front();
    }
    if (model.solved(visits[at].state)) {
      BoardSearch out = path_to(visits, at);
      out.visited = visits.size();
      return out;
    }
    for (BoardMove& m : model.moves(visits[at].state)) {
      // The key is stored with the index its visit is about to get. A state met again is dropped,
      // so it keeps the path that first reached it, in best-first order too.
      if (!seen.emplace(key_of(m.next), visits.size()).second) continue;
      // Tested for new states alone: with a bound of 3, three states may be stored and expanded,
      // and a fourth ends the search.
      if (visits.size() >= max_states) {
        BoardSearch out;
        out.result = BoardSearch::Result::bound_reached;
        out.visited = visits.size();
        return out;
      }
      // Visits are addressed by index because the push below may reallocate the vector and
      // invalidate references into it.
      const int depth = visits[at].depth + 1;
      BoardState next = std::move(m.next);
      m.next.clear();
      visits.push_back({std::move(next), at, std::move(m), depth});
      const std::size_t id = visits.size() - 1;
      if (best_first)
        open.push({depth + model.estimate(visits[id].state), id});
      else
        fifo.push_back(id);
    }
  }
  // Nothing is left to expand, so the result keeps its default, unsolvable.
  BoardSearch out;
  out.visited = visits.size();
  return out;
}

const char* to_string(BoardSearch::Result result) {
  switch (result) {
    case BoardSearch::Result::solved: return "solved";
    case BoardSearch::Result::unsolvable: return "unsolvable";
    case BoardSearch::Result::bound_reached: return "bound reached";
  }
  return "?";
}

}  // namespace corv
