#include "app/progress/puzzle_taps.h"

#include "core/condition_list.h"
#include "platform/content/content_error.h"
#include "platform/scene/node.h"
#include "puzzles/NumberLock.h"
#include "puzzles/Swap_All_in_One.h"
#include "puzzles/board_puzzle.h"
#include "puzzles/board_search.h"
#include "puzzles/register_boards.h"

namespace corv {

namespace {

std::vector<int> answer_entries(const std::string& answer) {
  std::vector<int> out;
  for (const std::string& piece : split(answer, ','))
    if (!piece.empty()) out.push_back(parse_int(piece, "answer entry"));
  return out;
}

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
  try {
    entries = answer_entries(lock.answer);
  } catch (const content_error& e) {
    out.error = e.what();
    return out;
  }
  switch (lock.mode()) {
    case NumberLock::Mode::order:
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
      if (entries.size() != buttons.size()) {
        out.error = "the answer has " + std::to_string(entries.size()) + " entries for " + std::to_string(buttons.size()) + " buttons";
        return out;
      }
      for (std::size_t i = 0; i < buttons.size(); ++i) {
        int times = entries[i];
        if (lock.mode() == NumberLock::Mode::dial) {
          const int step = static_cast<int>(lock.rot_angle);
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
  if (found.result != BoardSearch::Result::solved) {
    out.error = std::string("the board search found no solution (") + to_string(found.result) + ")";
    return out;
  }
  out.lines.push_back("# " + std::to_string(found.solution.size()) + " moves found by the board search");
  for (const BoardMove& m : found.solution) {
    for (const std::string& t : m.taps) out.lines.push_back("tap " + board.node().path() + "/" + t);
    out.lines.emplace_back("wait 1");
  }
  return out;
}

}  // namespace

PuzzleTaps puzzle_taps(const Node& node) {
  for (const auto& c : node.components()) {
    if (const auto* lock = dynamic_cast<const NumberLock*>(c.get())) return lock_taps(*lock);
    if (const auto* board = dynamic_cast<const BoardPuzzle*>(c.get())) return board_taps(*board);
    if (const auto* p = dynamic_cast<const Puzzle*>(c.get())) return {{}, false, "no taps are written for a " + p->class_name() + " yet"};
  }
  return {{}, false, "no puzzle here"};
}

}  // namespace corv
