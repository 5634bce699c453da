/*
 * Turns the ring of a pressed button and checks whether the pieces stand on slots of their groups.
 * A tap reaches on_clk, which marks the pieces unmoved and calls move_fun; that issues the whole
 * turn in one call and schedules chk_fun, which takes the solve path or gives taps back. `move` is
 * false during the turn, `press` says that its steps are issued, and `count1` is the step within
 * the ring. Places come from the records of "b1" to "b16", so set-up gives slots without a piece a
 * record too. The search model uses the same rings and groups.
 */
#include "puzzles/move_puzzle1.h"

#include <algorithm>
#include <charconv>

#include "platform/scene/node.h"
#include "platform/scene/property.h"
#include "platform/scene/scene.h"
#include "puzzles/pieces.h"

namespace corv {

namespace {

constexpr double kTurn = 0.5;
constexpr double kCheck = 0.5;
constexpr double kPlace = 0.01;

// Entry k: the ring of button k, as "" (0), s1 ... sk, s1.
const SlotTable& rings() {
  // The first slot is repeated at the end so that the last step has a next slot to read: entry 2
  // moves 10 to 13, 13 to 6, 6 to 14 and 14 to 10. Entries 9 to 12 are one cycle begun at
  // different slots, and so are 13 to 16.
  static const SlotTable t = {{},
                              {0, 7, 8, 9, 12, 11, 10, 7},
                              {0, 10, 13, 6, 14, 10},
                              {0, 15, 11, 3, 7, 15},
                              {0, 4, 12, 16, 8, 4},
                              {0, 2, 14, 2},
                              {0, 13, 7, 13},
                              {0, 11, 8, 11},
                              {0, 8, 5, 6, 7, 8},
                              {0, 9, 10, 11, 12, 9},
                              {0, 10, 11, 12, 9, 10},
                              {0, 11, 12, 9, 10, 11},
                              {0, 12, 9, 10, 11, 12},
                              {0, 13, 14, 15, 16, 13},
                              {0, 14, 15, 16, 13, 14},
                              {0, 15, 16, 13, 14, 15},
                              {0, 16, 13, 14, 15, 16}};
  return t;
}

Puzzle::Lifecycle lifecycle() {
  Puzzle::Lifecycle l;
  l.check = "chk_fun";
  return l;
}

// The number after "btn" in a button's name, or 0.
int button_number(const std::string& name) {
  // "btn12" gives 12; "btn" alone, "btn3a" and "xbtn3" give 0, as the digits must run to the end
  // of the name.
  if (name.size() < 4 || name.compare(0, 3, "btn") != 0) return 0;
  int k = 0;
  const auto [end, ec] = std::from_chars(name.data() + 3, name.data() + name.size(), k);
  return ec == std::errc() && end == name.data() + name.size() ? k : 0;
}

}  // namespace

// The answer list is one arrangement that fits the groups; chk_fun accepts the others too.
move_puzzle1::move_puzzle1()
    : BoardPuzzle(lifecycle(), rings(), 12, {10, 14, 13, 6, 4, 12, 8, 16, 15, 7, 3, 11, 2, 9, 5, 1}) {}

const std::vector<int>& move_puzzle1::group_slots(int piece) {
  // Pieces 1 to 4 give index 0, piece 5 gives (5 - 1) / 4 = 1; the clamp keeps other numbers
  // inside the array.
  static const std::vector<int> groups[4] = {{6, 10, 13, 14}, {4, 8, 12, 16}, {3, 7, 11, 15}, {1, 2, 5, 9}};
  return groups[std::clamp((piece - 1) / 4, 0, 3)];
}

// "3,7,12" and "3,7,12," both give 3, 7, 12; a space, a slot 0 or 17, or other text gives an empty
// list. The number of entries and duplicates are left to config_problems.
std::vector<int> move_puzzle1::starts() const {
  std::vector<int> out;
  if (start_slots.empty()) {
    for (int i = 1; i <= total_objects; ++i) out.push_back(i);
    return out;
  }
  const char* p = start_slots.data();
  const char* end = p + start_slots.size();
  while (p < end) {
    int v = 0;
    const auto [next, ec] = std::from_chars(p, end, v);
    if (ec != std::errc() || v < 1 || v > kSlots) return {};
    out.push_back(v);
    p = next;
    if (p < end && *p++ != ',') return {};
  }
  return out;
}

std::vector<ConfigProblem> move_puzzle1::config_problems() const {
  std::vector<ConfigProblem> out;
  if (total_objects < 0 || total_objects > kSlots) return {{"total_objects", "must lie in 0 to 16"}};
  for (const std::string& name : missing_pieces(node(), kSlots)) out.push_back({"", "no slot \"" + name + "\""});
  if (total_buttons < 0 || total_buttons > kSlots) out.push_back({"total_buttons", "must lie in 0 to 16"});
  for (int b = 1; b <= std::min(total_buttons, total_objects); ++b)
    if (!node().find_child("btn" + std::to_string(b))) out.push_back({"", "no button \"btn" + std::to_string(b) + "\""});
  const std::vector<int> s = starts();
  std::vector<int> sorted = s;
  std::sort(sorted.begin(), sorted.end());
  if (static_cast<int>(s.size()) != total_objects || std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
    out.push_back({"start_slots", "\"" + start_slots + "\": needs one distinct slot from 1 to 16 per piece"});
  return out;
}

void move_puzzle1::setup() {
  const std::vector<int> s = starts();
  for (int b = 1; b <= total_objects; ++b) {
    Property& r = piece_property(node().require(piece_name(b)));
    r.id = "b_num";
    r.val = s[static_cast<std::size_t>(b - 1)];
    r.pro = b;
    if (b <= total_buttons) {
      Node& btn = node().require("btn" + std::to_string(b));
      scene().log().debug(std::to_string(b) + "........" + btn.path());
      Property& br = piece_property(btn);
      piece_collider(btn);
      br.val = b;
      br.pro = 1;
    }
  }
  for (int s2 = total_objects + 1; s2 <= kSlots; ++s2) piece_property(node().require(piece_name(s2)));
  if (!start_slots.empty()) invoke("pos_fun", kPlace);  // once the slots' records have their homes
}

// Reads the slots' recorded homes, not where the objects stand now: with pieces 1 and 5 on each
// other's slots, moving the first would otherwise lose the place the second needs.
void move_puzzle1::pos_fun() {
  for (Node* p : pieces()) {
    const Vec3 h = record(node().require(piece_name(record(*p).val))).position;
    p->local_position = h;
  }
}

void move_puzzle1::skip_visible() {
  Global& g = global();
  if (!g.zoom_container) return;
  const Node* view = g.zoom_container->find_child("zoom" + std::to_string(zoom_number()));
  if (view && view->active_in_hierarchy()) skip_node().set_active(true);
}

void move_puzzle1::on_clk() {
  Node* t = current_target;
  if (!t) return;
  const auto* r = t->get_component<Property>();
  if (r && r->id == "b_num") return;
  if (t->name.find("btn") == std::string::npos) return;
  const int k = button_number(t->name);
  if (k < 1 || static_cast<std::size_t>(k) >= main_arr.size()) {
    scene().log().warning("move_puzzle1: \"" + t->path() + "\" turns no ring; tap ignored");
    return;
  }
  count1 = 1;
  move = false;
  play("clk_snd");
  st = k;
  // Without this mark, a piece carried from slot 10 to 13 by one step would be found on 13 by the
  // next step and carried on.
  for (Node* p : pieces()) record(*p).pro = 1;
  if (t->parent() == &node()) {
    const Vec3 s = record(*t).scale;
    press_pulse(scene().tweens(), *t, s, 1.2f, 0.2);
  }
  move_fun();
}

void move_puzzle1::move_fun() {
  const std::vector<int>& ring = main_arr[static_cast<std::size_t>(st)];
  for (;;) {
    scene().log().debug("move");
    if (press) return;
    // Ring 1 has 8 entries, so steps run for `count1` 1 to 6, and at 7 the check is scheduled. The
    // loop does not wait between steps, so the glides run together.
    if (count1 >= static_cast<int>(ring.size()) - 1) {
      press = true;
      invoke("chk_fun", kCheck);
      return;
    }
    turn_step(ring, count1, kTurn);
  }
}

void move_puzzle1::chk_fun() {
  if (!check_may_run("chk_fun")) return;
  std::string text;
  int count = 0, i = 1;
  for (const Node* p : pieces()) {
    const int v = record(*p).val;
    text += std::to_string(v) + ",";
    const std::vector<int>& g = group_slots(i++);
    if (std::find(g.begin(), g.end(), v) != g.end()) ++count;
  }
  scene().log().debug("ans..." + text);
  scene().log().debug("cnt..." + std::to_string(count));
  if (count < total_objects && !skip_val) {
    give_taps_back();
    return;
  }
  solve_path();
}

void move_puzzle1::give_taps_back() {
  move = true;
  press = false;
}

void move_puzzle1::reset() {
  // The pieces' turns stop where they are now and the pieces go back to their start slots.
  const std::vector<int> s = starts();
  for (Node* p : pieces()) {
    Property& r = record(*p);
    // Killed before the piece is placed, or a running glide would pull it off its start slot
    // again.
    scene().tweens().kill(*p);
    r.val = s[static_cast<std::size_t>(piece_number(*p) - 1)];
    r.pro = 1;
    p->local_position = record(node().require(piece_name(r.val))).position;
    p->local_scale = r.scale;
  }
  // A check left over from the interrupted turn would otherwise run on the reset board.
  cancel_invoke("chk_fun");
  give_taps_back();
  count1 = 1;
}

void move_puzzle1::take_state(const Puzzle& running) {
  BoardPuzzle::take_state(running);
  const auto* board = dynamic_cast<const move_puzzle1*>(&running);
  if (!board) return;
  press = board->press;
  count1 = board->count1;
  st = board->st;
}

BoardModel move_puzzle1::model() const {
  BoardModel m;
  m.start = starts();
  // Set-up wires only the buttons within both counts, so the search presses no others.
  const int live = std::min(total_buttons, total_objects);
  m.moves = [t = main_arr, live](const BoardState& s) {
    std::vector<BoardMove> out;
    for (int k = 1; k <= live && static_cast<std::size_t>(k) < t.size(); ++k) {
      BoardMove mv;
      mv.taps = {"btn" + std::to_string(k)};
      mv.next = turned(t[static_cast<std::size_t>(k)], s);
      if (mv.next != s) out.push_back(std::move(mv));
    }
    return out;
  };
  m.solved = [](const BoardState& s) {
    for (std::size_t p = 0; p < s.size(); ++p) {
      const std::vector<int>& g = group_slots(static_cast<int>(p) + 1);
      if (std::find(g.begin(), g.end(), s[p]) == g.end()) return false;
    }
    return true;
  };
  // Pieces of one group stand in for each other: the key is the group on each slot.
  m.key = [](const BoardState& s) {
    // Indexed by slot, with entry 0 unused and 0 for an empty slot. Pieces 1 and 2 on slots 10 and
    // 14, or the other way round, both give group 1 on these slots, so the two states count as
    // one.
    BoardState groups(kSlots + 1, 0);
    for (std::size_t p = 0; p < s.size(); ++p)
      if (s[p] >= 1 && s[p] <= kSlots) groups[static_cast<std::size_t>(s[p])] = static_cast<int>(p) / 4 + 1;
    return groups;
  };
  return m;
}

}  // namespace corv
