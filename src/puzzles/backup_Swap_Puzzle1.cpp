/*
 * Runs the plain two-tap exchange on an irregular board of up to twelve slots. `click_fun` hands
 * the tap to `swap_click`, which starts the glide and schedules `check_fun`; the check commits the
 * exchange, counts the pieces at their answer slots and either solves the board or gives the taps
 * back.
 */
#include "puzzles/backup_Swap_Puzzle1.h"

#include <algorithm>

#include "platform/scene/node.h"

namespace corv {

namespace {

// Some links go one way, and the piece tapped first decides: slot 10 lists 2, but slot 2 lists
// only 1. Tapping the piece on 10 and then the one on 2 is a move, the other order is refused.
const SlotTable& table() {
  static const SlotTable t = {{},           {2},     {1},       {9, 4, 7},  {3, 5, 11}, {4, 6, 7, 12}, {5, 10, 8},
                              {1, 3, 5, 10}, {12, 6}, {1, 3},    {2, 6, 7},  {4, 12},    {8, 5, 11}};
  return t;
}

}  // namespace

backup_Swap_Puzzle1::backup_Swap_Puzzle1()
    : BoardPuzzle(Lifecycle{}, table(), kFixedPieces, {12, 5, 1, 4, 7, 6, 3, 11, 2, 8, 10, 9}) {}

std::vector<ConfigProblem> backup_Swap_Puzzle1::config_problems() const {
  std::vector<ConfigProblem> out;
  const int slots = static_cast<int>(table().size()) - 1;
  if (total_objects > slots)
    out.push_back({"total_objects", std::to_string(total_objects) + " pieces on a board of " + std::to_string(slots) +
                                        " slots"});
  else
    out = BoardPuzzle::config_problems();
  return out;
}

void backup_Swap_Puzzle1::tap(Node&) { click_fun(); }

void backup_Swap_Puzzle1::click_fun() {
  if (current_target) swap_click(*current_target, SwapTiming{});
}

void backup_Swap_Puzzle1::check_fun() {
  if (!check_may_run("check_fun")) return;
  std::string text;
  int count = 0;
  if (!skip_val) {
    // On false the selection is gone and `finish_exchange` has already set `move` again.
    if (!finish_exchange()) return;
    text = vals_text();
    count = count_at_answer();
  }
  log_count(text, count);
  if (count >= total_objects || skip_val) {
    solve_path();
    return;
  }
  move = true;
}

BoardModel backup_Swap_Puzzle1::model() const {
  BoardModel m;
  m.start = start_vals();
  m.moves = [t = main_arr](const BoardState& s) { return exchange_moves(t, s); };
  // Cut to the piece count, so that the goal and the estimate compare only pieces on the board.
  const std::vector<int> answer(ans_arr.begin(), ans_arr.begin() + std::min<std::ptrdiff_t>(total_objects, 12));
  m.solved = [answer](const BoardState& s) {
    for (std::size_t i = 0; i < s.size(); ++i)
      if (i >= answer.size() || s[i] != answer[i]) return false;
    return true;
  };
  m.estimate = exchange_estimate(main_arr, answer);
  return m;
}

}  // namespace corv
