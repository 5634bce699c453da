/*
 * Runs taps on a board where buttons turn rings of slots and some slot pairs exchange their
 * pieces. click_fun sends a button tap through move_fun to the base's turn_step and hands other
 * taps to the base's swap_click. A ring turn writes the new slots into `val` as its glides start,
 * while an exchange writes them only when check_fun runs. A started move of either kind closes
 * `move` and schedules check_fun, which solves the puzzle or opens `move` again. model() applies
 * the same rules to plain vectors of slot numbers.
 */
#include "puzzles/Swap_Move.h"

#include <algorithm>
#include <charconv>

#include "platform/scene/node.h"
#include "platform/scene/property.h"
#include "platform/scene/scene.h"
#include "puzzles/pieces.h"

namespace corv {

namespace {

constexpr double kTurn = 0.5;
// Counted from the same moment as kTurn, so it must not be shorter, or the board would be judged
// while pieces still glide.
constexpr double kCheck = 0.5;

const SlotTable& exchanges() {
  static const SlotTable t = {{}, {}, {8}, {}, {}, {}, {12}, {}, {2}, {}, {}, {}, {6}};
  return t;
}

// Index 0 is filler, in the table and in a ring. A ring repeats its first slot at the end so that
// step i finds its target at i + 1: in {0, 1, 2, 3, 4, 1} the fourth step goes from 4 to 1.
const SlotTable& rings() {
  static const SlotTable t = {{}, {0, 1, 2, 3, 4, 1}, {0, 5, 6, 7, 8, 5}, {0, 9, 10, 11, 12, 9}, {0, 3, 4, 10, 9, 3}};
  return t;
}

}  // namespace

Swap_Move::Swap_Move() : BoardPuzzle(Lifecycle{}, exchanges(), 0, {6, 8, 7, 5, 9, 11, 12, 10, 2, 3, 4, 1}) {
  main_move_arr = rings();
}

std::vector<ConfigProblem> Swap_Move::config_problems() const {
  std::vector<ConfigProblem> out;
  if (total_objects < 0 || total_objects > 12) return {{"total_objects", "must lie in 0 to 12"}};
  if (total_buttons < 0 || total_buttons > 4) out.push_back({"total_buttons", "must lie in 0 to 4"});
  for (const std::string& name : missing_pieces(node(), 12)) out.push_back({"", "no slot \"" + name + "\""});
  for (int i = 1; i <= std::clamp(total_buttons, 0, 4); ++i)
    if (!node().find_child("btn" + std::to_string(i))) out.push_back({"", "no button \"btn" + std::to_string(i) + "\""});
  return out;
}

void Swap_Move::setup() {
  attach_pieces();
  // Slots beyond the last piece get a record too, because turn_step takes the landing point on
  // slot s from the record of node "b" + s.
  for (int s = total_objects + 1; s <= 12; ++s) piece_property(node().require(piece_name(s)));
  for (int i = 1; i <= total_buttons; ++i) {
    Node& b = node().require("btn" + std::to_string(i));
    piece_collider(b);
    // Without a Property, accepts() would answer false for the button.
    piece_property(b).val = i;
  }
}

// The text after "btn" must be a number to its very end and name an entry of the ring table:
// "btn3" gives 3, while "btn3a", "btn0" and "btn5" give 0.
int Swap_Move::ring_number() const {
  if (!current_target) return 0;
  const std::string& name = current_target->name;
  const auto at = name.find("btn");
  int k = 0;
  const char* end = name.data() + name.size();
  const auto [p, ec] = std::from_chars(name.data() + at + 3, end, k);
  if (ec != std::errc() || p != end || k < 1 || static_cast<std::size_t>(k) >= main_move_arr.size()) return 0;
  return k;
}

void Swap_Move::click_fun() {
  Node* t = current_target;
  if (!t) return;
  if (t->name.find("btn") != std::string::npos) {
    if (ring_number() == 0) {
      scene().log().warning("Swap_Move: \"" + t->path() + "\" turns no ring; tap ignored");
      return;
    }
    count1 = 1;
    play("clk_snd");
    // turn_step moves only pieces marked 1 and marks them 2, so the marks of the last turn have to
    // be cleared first.
    for (Node* p : pieces()) record(*p).pro = 1;
    move_fun();
    return;
  }
  SwapTiming timing;
  timing.flip_first = 0.5;
  // Only slots 2, 6, 8 and 12 have exchange partners; a first tap on a piece standing elsewhere
  // selects nothing.
  timing.select_needs_entry = true;
  swap_click(*t, timing);
}

void Swap_Move::move_fun() {
  const int k = ring_number();
  if (k == 0) return;
  const std::vector<int>& ring = main_move_arr[static_cast<std::size_t>(k)];
  const int last = static_cast<int>(ring.size()) - 1;
  // The steps run in one go without waiting, so the pieces of the ring glide together. turn_step
  // raises `count1`, which ends the loop.
  for (;;) {
    scene().log().debug("000000000000" + std::to_string(count1) + "....." + std::to_string(last));
    if (count1 >= last) {
      scene().log().debug("2222222222222");
      invoke("check_fun", kCheck);
      return;
    }
    scene().log().debug("11111111111");
    move = false;
    turn_step(ring, count1, kTurn);
  }
}

void Swap_Move::check_fun() {
  if (!check_may_run("check_fun")) return;
  std::string text;
  int count = 0;
  if (!skip_val) {
    // Set only after an exchange; a ring turn has already updated `val` and leaves no pair to
    // swap.
    if (mclip1 && mclip2) {
      swap_slots(*mclip1, *mclip2);
      mclip1 = mclip2 = nullptr;
    }
    for (int i = 1; i <= kCompared; ++i) {
      const Node* p = node().find_child(piece_name(i));
      const auto* r = p ? p->get_component<Property>() : nullptr;
      if (!r) continue;
      text += std::to_string(r->val) + ",";
      if (i <= total_objects && r->val == ans_arr[static_cast<std::size_t>(i - 1)]) ++count;
    }
  }
  log_count(text, count);
  if (count >= total_objects || skip_val) {
    solve_path();
    return;
  }
  move = true;
}

void Swap_Move::take_state(const Puzzle& running) {
  BoardPuzzle::take_state(running);
  if (const auto* board = dynamic_cast<const Swap_Move*>(&running)) count1 = board->count1;
}

BoardModel Swap_Move::model() const {
  BoardModel m;
  m.start = start_vals();
  const int live = std::clamp(total_buttons, 0, 4);
  m.moves = [t = main_arr, r = main_move_arr, live](const BoardState& s) {
    std::vector<BoardMove> out = exchange_moves(t, s);
    for (int k = 1; k <= live; ++k) {
      BoardMove mv;
      mv.taps = {"btn" + std::to_string(k)};
      mv.next = turned(r[static_cast<std::size_t>(k)], s);
      // A turn of a ring with no piece on it changes nothing and is left out.
      if (mv.next != s) out.push_back(std::move(mv));
    }
    return out;
  };
  // Steps each compared piece still has to go along the rings and exchanges, halved: a guide that
  // finds a short solution quickly (a turn moves up to four pieces a step).
  std::vector<std::vector<int>> dist(13, std::vector<int>(13, 99));
  for (int s = 1; s <= 12; ++s) {
    std::vector<int> q{s};
    dist[static_cast<std::size_t>(s)][static_cast<std::size_t>(s)] = 0;
    for (std::size_t h = 0; h < q.size(); ++h) {
      const int a = q[h];
      std::vector<int> next = main_arr[static_cast<std::size_t>(a)];
      // All rings count here, also those of buttons beyond `total_buttons`; that can only shorten
      // a distance.
      for (const std::vector<int>& r : main_move_arr)
        for (std::size_t i = 1; i + 1 < r.size(); ++i)
          if (r[i] == a) next.push_back(r[i + 1]);
      for (int b : next) {
        int& d = dist[static_cast<std::size_t>(s)][static_cast<std::size_t>(b)];
        if (d > dist[static_cast<std::size_t>(s)][static_cast<std::size_t>(a)] + 1) {
          d = dist[static_cast<std::size_t>(s)][static_cast<std::size_t>(a)] + 1;
          q.push_back(b);
        }
      }
    }
  }
  m.estimate = [dist, answer = ans_arr](const BoardState& s) {
    int sum = 0;
    for (std::size_t i = 0; i < s.size() && i < static_cast<std::size_t>(kCompared); ++i)
      if (s[i] >= 1 && s[i] <= 12) sum += dist[static_cast<std::size_t>(s[i])][static_cast<std::size_t>(answer[i])];
    return sum / 2;
  };
  const int n = total_objects;
  // Counts as check_fun does, so the model and the running board agree on when it is solved.
  m.solved = [answer = ans_arr, n](const BoardState& s) {
    int count = 0;
    for (std::size_t i = 0; i < s.size() && i < static_cast<std::size_t>(kCompared); ++i) count += s[i] == answer[i];
    return count >= n;
  };
  return m;
}

}  // namespace corv
