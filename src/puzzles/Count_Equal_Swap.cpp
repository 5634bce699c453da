/*
 * Checks a board of swapped pieces for equal row and column sums. Each piece keeps its face value
 * in pro while val names its slot, so both the live check and the search model first turn
 * piece-to-slot records into a slot-to-face array and then pass it to the same sum test.
 */
#include "puzzles/Count_Equal_Swap.h"

#include "platform/scene/node.h"
#include "platform/scene/property.h"
#include "platform/scene/scene.h"

namespace corv {

namespace {

const SlotTable& table() {
  // Entry s lists the neighbours of slot s, and entry 0 is an empty filler. Slot 5 in the middle
  // touches 2, 4, 6 and 8.
  static const SlotTable t = {{}, {2, 4}, {1, 3, 5}, {2, 6}, {1, 5, 7}, {2, 4, 6, 8}, {3, 5, 9}, {4, 8}, {5, 7, 9}, {6, 8}};
  return t;
}

}  // namespace

Count_Equal_Swap::Count_Equal_Swap() : BoardPuzzle(Lifecycle{}, table(), 9, {}) {}

void Count_Equal_Swap::setup() {
  attach_pieces();
  int i = 1;
  for (Node* p : pieces()) record(*p).pro = i++;
}

void Count_Equal_Swap::click_fun() {
  if (current_target) swap_click(*current_target, SwapTiming{});
}

bool Count_Equal_Swap::sums_hold(const std::array<int, 10>& f) {
  for (int k = 0; k < 3; ++k) {
    // For k = 1 the row starts at slot 4 (4, 5, 6) and the column at slot 2 (2, 5, 8).
    const auto r = static_cast<std::size_t>(3 * k + 1), c = static_cast<std::size_t>(k + 1);
    if (f[r] + f[r + 1] + f[r + 2] != kSum || f[c] + f[c + 3] + f[c + 6] != kSum) return false;
  }
  return true;
}

void Count_Equal_Swap::check_fun() {
  if (!check_may_run("check_fun")) return;
  if (!skip_val) {
    if (!finish_exchange()) return;
    // Cleared first so that no face from the previous check remains. Piece 3 in slot 5 then gives
    // cnt_arr[5] = 3.
    cnt_arr = {};
    for (const Node* p : pieces()) {
      const Property& r = record(*p);
      if (r.val >= 1 && r.val <= 9) cnt_arr[static_cast<std::size_t>(r.val)] = r.pro;
    }
  }
  int i = 1;
  for (const Node* p : pieces()) {
    scene().log().debug(std::to_string(i) + "......" + std::to_string(record(*p).val) + "....cnt..arr...." +
                        std::to_string(cnt_arr[static_cast<std::size_t>(i)]));
    ++i;
  }
  if (sums_hold(cnt_arr) || skip_val) {
    solve_path();
    return;
  }
  move = true;
}

BoardModel Count_Equal_Swap::model() const {
  BoardModel m;
  m.start = start_vals();
  m.moves = [t = main_arr](const BoardState& s) { return exchange_moves(t, s); };
  auto faces_of = [](const BoardState& vals) {
    std::array<int, 10> faces{};
    // The index p is zero-based, so vals[0] = 5 means piece 1 lies in slot 5 and faces[5] becomes
    // 1.
    for (std::size_t p = 0; p < vals.size(); ++p)
      if (vals[p] >= 1 && vals[p] <= 9) faces[static_cast<std::size_t>(vals[p])] = static_cast<int>(p) + 1;
    return faces;
  };
  m.solved = [faces_of](const BoardState& vals) { return sums_hold(faces_of(vals)); };
  // The lines that do not add up yet: a guide, so the search tries promising exchanges first.
  m.estimate = [faces_of](const BoardState& vals) {
    const std::array<int, 10> f = faces_of(vals);
    int off = 0;
    for (int k = 0; k < 3; ++k) {
      const auto r = static_cast<std::size_t>(3 * k + 1), c = static_cast<std::size_t>(k + 1);
      // Ranges from 0 (solved) to 6. An exchange within a row changes two column sums, so the
      // count can be 2 with one exchange left: it is no lower bound on the moves.
      off += (f[r] + f[r + 1] + f[r + 2] != kSum) + (f[c] + f[c + 3] + f[c + 6] != kSum);
    }
    return off;
  };
  return m;
}

}  // namespace corv
