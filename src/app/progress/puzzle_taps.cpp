/*
 * Works out, without pressing anything, the tap and wait lines that bring a puzzle from its
 * present setting to its solution. puzzle_taps picks a builder by the type of the component on the
 * node; the builders read the answer from the component, count the steps to it, or run a search
 * over the board. Each returns its own PuzzleTaps and reports a puzzle it cannot solve in `error`.
 * Lines gathered before a failure may still be there, so `error` has to be looked at first.
 */
#include "app/progress/puzzle_taps.h"

#include <algorithm>
#include <cmath>

#include "core/condition_list.h"
#include "platform/content/content_error.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/widgets/button.h"
#include "puzzles/Btn_Move2.h"
#include "puzzles/Clock_two_sides1.h"
#include "puzzles/FindSame.h"
#include "puzzles/Light_Order.h"
#include "puzzles/NumberLock.h"
#include "puzzles/count_puzzle.h"
#include "platform/scene/property.h"
#include "puzzles/reachability_checks.h"
#include "puzzles/rot_puzzle.h"
#include "puzzles/Swap_All_in_One.h"
#include "puzzles/board_puzzle.h"
#include "puzzles/board_search.h"
#include "puzzles/register_boards.h"

namespace corv {

namespace {

// Empty pieces are skipped, so \"3,,5,\" gives 3 and 5. The count of entries can therefore be
// lower than the count of commas suggests.
std::vector<int> answer_entries(const std::string& answer) {
  std::vector<int> out;
  for (const std::string& piece : split(answer, ','))
    if (!piece.empty()) out.push_back(parse_int(piece, "answer entry"));
  return out;
}

// Every press gets its own wait. A count of zero or less adds no lines.
void tap(PuzzleTaps& out, const Node& node, int times = 1) {
  for (int i = 0; i < times; ++i) {
    out.lines.push_back("tap " + node.path());
    out.lines.emplace_back("wait 0.3");
  }
}

PuzzleTaps lock_taps(const NumberLock& lock) {
  PuzzleTaps out;
  out.interstitial = true;
  const std::vector<Node*> buttons = lock.buttons();
  std::vector<int> entries;
  // A content_error from reading the answer becomes the error text, so a badly written answer is
  // reported like any other unsolved lock.
  try {
    entries = answer_entries(lock.answer);
  } catch (const content_error& e) {
    out.error = e.what();
    return out;
  }
  switch (lock.mode()) {
    case NumberLock::Mode::order:
      // Here the entries are button numbers in the order of pressing: \"2,5,1\" taps b2, b5, b1.
      for (int k : entries) {
        const Node* b = lock.node().find_child("b" + std::to_string(k));
        if (!b) {
          out.error = "no button b" + std::to_string(k) + " for the answer";
          return out;
        }
        tap(out, *b);
      }
      return out;
    case NumberLock::Mode::counter:
    case NumberLock::Mode::cycling:
    case NumberLock::Mode::dial:
      // In these modes entry i belongs to button i of lock.buttons(), so the counts must match
      // before entries[i] is read.
      if (entries.size() != buttons.size()) {
        out.error = "the answer has " + std::to_string(entries.size()) + " entries for " + std::to_string(buttons.size()) + " buttons";
        return out;
      }
      for (std::size_t i = 0; i < buttons.size(); ++i) {
        // For counter and cycling locks the entry is itself the number of presses.
        int times = entries[i];
        if (lock.mode() == NumberLock::Mode::dial) {
          const int step = static_cast<int>(lock.rot_angle);
          // A dial's entry is an angle, first brought into 0 to 359 and then divided by the turn
          // per press. With a turn of 45, an entry of 90 gives 2 presses and -90 becomes 270 and
          // gives 6. A step of 0 would divide by zero, so it gives no presses.
          times = step == 0 ? 0 : ((entries[i] % 360) + 360) % 360 / step;
        }
        tap(out, *buttons[i], times);
      }
      return out;
  }
  return out;
}

PuzzleTaps board_taps(const BoardPuzzle& board) {
  PuzzleTaps out;
  out.interstitial = dynamic_cast<const Swap_All_in_One*>(&board) != nullptr;
  const BoardSearch found = search_board(board.model(), kBoardCheckStates);
  // Every result but `solved` counts as a failure, and its name goes into the message, so a search
  // that stopped early can be told from other outcomes.
  if (found.result != BoardSearch::Result::solved) {
    out.error = std::string("the board search found no solution (") + to_string(found.result) + ")";
    return out;
  }
  out.lines.push_back("# " + std::to_string(found.solution.size()) + " moves found by the board search");
  // One move may take several taps. They follow each other directly, and the wait comes once,
  // after the whole move.
  for (const BoardMove& m : found.solution) {
    for (const std::string& t : m.taps) out.lines.push_back("tap " + board.node().path() + "/" + t);
    out.lines.emplace_back("wait 1.2");
  }
  return out;
}

// Any two tiles swap; the middle row and column must each add up to 11: the board search over swaps.
PuzzleTaps count_taps(const count_puzzle& board) {
  PuzzleTaps out;
  if (board.shuffle) {
    out.error = "its tiles are dealt at random (shuffle): no fixed taps solve it";
    return out;
  }
  std::vector<const Node*> tiles;
  for (int k = 1; k <= count_puzzle::total_objects; ++k)
    if (const Node* t = board.node().find_child("b" + std::to_string(k))) tiles.push_back(t);
  if (tiles.size() != static_cast<std::size_t>(count_puzzle::total_objects)) {
    out.error = "its tiles b1 to b9 are not all there";
    return out;
  }
  BoardModel m;
  // In a state, s[i] is the index of the tile lying at position i. At the start each tile lies at
  // its own position, so the state is 0, 1, 2 and so on.
  for (std::size_t i = 0; i < tiles.size(); ++i) m.start.push_back(static_cast<int>(i));  // position -> tile
  m.moves = [&](const BoardState& s) {
    std::vector<BoardMove> moves;
    // Taking j above i lists each pair once: 36 swaps for nine tiles.
    for (std::size_t i = 0; i < s.size(); ++i)
      for (std::size_t j = i + 1; j < s.size(); ++j) {
        BoardState next = s;
        std::swap(next[i], next[j]);
        // The taps name the tiles lying at i and j in this state, not the ones that started there,
        // since a tile keeps its name when it moves.
        moves.push_back({{tiles[static_cast<std::size_t>(s[i])]->name, tiles[static_cast<std::size_t>(s[j])]->name}, next});
      }
    return moves;
  };
  m.solved = [&](const BoardState& s) {
    int row = 0, column = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      // Positions come from where the tiles stand now, so the scene must not be changed while the
      // search runs. A tile at x = 0 and y = 0 counts in both the row and the column, and one
      // without a Property counts as 0. The small tolerance allows for float coordinates.
      const Vec3 at = tiles[i]->local_position;  // position i is where tile i starts
      const auto* p = tiles[static_cast<std::size_t>(s[i])]->get_component<Property>();
      const int v = p ? p->pro : 0;
      if (std::abs(at.y) < 1e-3f) row += v;
      if (std::abs(at.x) < 1e-3f) column += v;
    }
    return row == count_puzzle::kSum && column == count_puzzle::kSum;
  };
  const BoardSearch found = search_board(m, kBoardCheckStates);
  if (found.result != BoardSearch::Result::solved) {
    out.error = "no swaps make the middle row and column add up to 11";
    return out;
  }
  for (const BoardMove& mv : found.solution) {
    for (const std::string& t : mv.taps) out.lines.push_back("tap " + board.node().path() + "/" + t);
    out.lines.emplace_back("wait 0.6");
  }
  return out;
}

// Pairs by their Property `pos`, turned two at a time (a deal moves the cards, not their names).
PuzzleTaps card_taps(const FindSame& cards) {
  PuzzleTaps out;
  std::vector<const Node*> left;
  for (int k = 1; k <= FindSame::total_objects; ++k)
    if (const Node* c = cards.node().find_child("b" + std::to_string(k))) left.push_back(c);
  while (!left.empty()) {
    const Node* a = left.front();
    // Taken out before the search for its partner, or the card would be found as its own pair.
    left.erase(left.begin());
    const auto* pa = a->get_component<Property>();
    const auto pair = std::find_if(left.begin(), left.end(), [&](const Node* b) {
      const auto* pb = b->get_component<Property>();
      // Without a Property on both cards nothing matches, so such a card ends in the error below.
      return pa && pb && pa->pos == pb->pos;
    });
    if (pair == left.end()) {
      out.error = "card " + a->name + " has no pair";
      return out;
    }
    out.lines.push_back("tap " + a->path());
    out.lines.push_back("tap " + (*pair)->path());
    out.lines.emplace_back("wait 1.2");
    // Only after the partner's path has been used: erasing makes the iterator invalid.
    left.erase(pair);
  }
  return out;
}

// Each button steps its hand by one of eight; both hands must stand at step 1.
PuzzleTaps clock_taps(const Clock_two_sides1& clock) {
  PuzzleTaps out;
  const Node* buttons[2] = {nullptr, nullptr};
  // The lambda receives itself as `self` because it cannot call itself by name. A button whose val
  // is 1 goes with rot_val, any other with rot_val2; if several match, the last one walked stays.
  auto walk = [&](auto& self, const Node& n) -> void {
    if (n.name.find("btn") != std::string::npos)
      if (const auto* p = n.get_component<Property>()) buttons[p->val == 1 ? 0 : 1] = &n;
    for (const auto& c : n.children()) self(self, *c);
  };
  walk(walk, clock.node());
  if (!buttons[0] || !buttons[1]) {
    out.error = "its two hand buttons are not found";
    return out;
  }
  const int steps[2] = {clock.rot_val, clock.rot_val2};
  // Counts the forward steps to 1, wrapping at eight. A hand at 6 gives (-5 % 8 + 8) % 8 = 3 taps,
  // and one already at 1 gives none. The added 8 is needed because % keeps the negative sign.
  for (int h = 0; h < 2; ++h)
    for (int i = 0; i < ((1 - steps[h]) % 8 + 8) % 8; ++i) {
      out.lines.push_back("tap " + buttons[h]->path());
      out.lines.emplace_back("wait 0.8");
    }
  return out;
}

// Each peal started from its control, watched, and rung back.
PuzzleTaps bell_taps(const Light_Order& bells) {
  PuzzleTaps out;
  // Peals are numbered from 1, and glow_Arr is indexed by that number. The long wait leaves the
  // peal time to play before the bells are rung in the listed order.
  for (int n = 1; n <= 2; ++n) {
    out.lines.push_back("tap " + bells.node().path() + "/on" + std::to_string(n));
    out.lines.emplace_back("wait 5");
    for (int b : bells.glow_Arr[static_cast<std::size_t>(n)]) out.lines.push_back("tap " + bells.node().path() + "/b" + std::to_string(b));
    out.lines.emplace_back("wait 0.5");
  }
  return out;
}

// The controls bound to `handler` of the puzzle on `node`.
const Node* bound_control(const Node& root, const Node& node, const char* handler) {
  if (const auto* b = root.get_component<Button>())
    for (const ButtonBinding& bb : b->bindings)
      if (bb.target == &node && bb.handler == handler) return &root;
  for (const auto& c : root.children())
    if (const Node* found = bound_control(*c, node, handler)) return found;
  return nullptr;
}

// The dial turned to each value of the answer in turn, each confirmed.
PuzzleTaps dial_taps(const rot_puzzle& dial, const Node& root) {
  PuzzleTaps out;
  const Node* turn = bound_control(root, dial.node(), "rot_fun");
  const Node* ok = bound_control(root, dial.node(), "ok_fun");
  const auto* shown = dial.round_mc ? dial.round_mc->get_component<Property>() : nullptr;
  if (!turn || !ok || !shown) {
    out.error = "its dial, turn control or OK control is not found";
    return out;
  }
  // The value and direction are tracked here as the taps would change them, and both carry over
  // from one answer entry to the next. If the dial already shows the wanted value, only OK is
  // tapped.
  int value = shown->val;
  bool up = dial.clock_rot;
  for (const std::string& piece : split(dial.answer, ',')) {
    if (piece.empty()) continue;
    const int want = parse_int(piece, "dial value");
    for (int i = 0; value != want; ++i) {
      // Between its turning points the dial swings in a cycle of 10 taps, so a value not met
      // within 16 is taken as one it never shows.
      if (i == 16) {
        out.error = "the dial never shows " + piece;
        return out;
      }
      value = ((value + (up ? 45 : -45)) % 360 + 360) % 360;
      // The direction flips at 135 and at 0. From 0 going down, the dial shows 315, 270, 225, 180,
      // 135 and then climbs back, so 225 takes three taps.
      if (value == 135) up = true;
      if (value == 0) up = false;
      out.lines.push_back("tap " + turn->path());
      out.lines.emplace_back("wait 0.3");
    }
    out.lines.push_back("tap " + ok->path());
    out.lines.emplace_back("wait 0.3");
  }
  return out;
}

PuzzleTaps path_taps(const Btn_Move2& board) {
  PuzzleTaps out;
  const Btn_Move2::PathSearch found = Btn_Move2::find_path(board.blocked_cells(), kReachabilityBound);
  if (!found.buttons) {
    out.error = "no path leads through every open cell";
    return out;
  }
  // The search gives button numbers in pressing order, and each names a child btn + number of the
  // board.
  for (int b : *found.buttons) {
    out.lines.push_back("tap " + board.node().path() + "/btn" + std::to_string(b));
    out.lines.emplace_back("wait 0.6");
  }
  return out;
}

}  // namespace

// The first component that matches decides, and others on the node are passed over. The general
// Puzzle test must stay last: placed earlier, it would report a kind as unwritten although a
// builder exists for it.
PuzzleTaps puzzle_taps(const Node& node) {
  for (const auto& c : node.components()) {
    if (const auto* lock = dynamic_cast<const NumberLock*>(c.get())) return lock_taps(*lock);
    if (const auto* board = dynamic_cast<const BoardPuzzle*>(c.get())) return board_taps(*board);
    if (const auto* count = dynamic_cast<const count_puzzle*>(c.get())) return count_taps(*count);
    if (const auto* cards = dynamic_cast<const FindSame*>(c.get())) return card_taps(*cards);
    if (const auto* clock = dynamic_cast<const Clock_two_sides1*>(c.get())) return clock_taps(*clock);
    if (const auto* bells = dynamic_cast<const Light_Order*>(c.get())) return bell_taps(*bells);
    // The dial's controls are looked up from the scene's root, as they need not lie beneath the
    // puzzle's own node.
    if (const auto* dial = dynamic_cast<const rot_puzzle*>(c.get())) return dial_taps(*dial, node.scene().root());
    if (const auto* path = dynamic_cast<const Btn_Move2*>(c.get())) return path_taps(*path);
    if (const auto* p = dynamic_cast<const Puzzle*>(c.get())) return {{}, false, "no taps are written for a " + p->class_name() + " yet"};
  }
  return {{}, false, "no puzzle here"};
}

}  // namespace corv
