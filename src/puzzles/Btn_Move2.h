#pragma once
// A path puzzle on a 6 x 6 board of cells "h1" ... "h36", numbered row by row. Four direction buttons
// "btn1" ... "btn4" move the token "b1" one cell: to the next row, the next cell in the row, the
// previous row, the previous cell. A cell the token enters lights (its child "glow") and cannot be
// entered again; a blocked cell (a child "not" instead of "glow") shows its cross when bumped. The
// board is solved when the token stands on cell 36 and every open cell is lit. The hint gate is on.
#include <array>
#include <optional>
#include <vector>

#include "platform/anim/tween.h"
#include "puzzles/puzzle.h"

namespace corv {

class Btn_Move2 : public Puzzle {
 public:
  static constexpr int total_hits = 36;  // cells
  static constexpr int total_objects = 1;  // tokens
  static constexpr int total_buttons = 4;
  static constexpr int columns = 6;

  // Entry c: the cells one step from cell c in direction order (next row, next cell, previous row,
  // previous cell); 0 where the step leaves the board. Entry 0 is unused.
  using Steps = std::array<int, 4>;
  static const std::array<Steps, total_hits + 1> main_arr;

  Btn_Move2();

  Sequence scale_Sequence;  // the token's pulse
  Sequence swap_Sequence;   // never started; stopped on deactivation

  void click_fun();
  void check_fun();
  void move_enab_fun() { move = true; }

  std::vector<ConfigProblem> config_problems() const override;
  // The token on its cell, where it is drawn (the lit cells are shown as they were).
  void take_state(const Puzzle& running) override;

  // The outcome of a search for a solving path on a board whose blocked cells are marked.
  struct PathSearch {
    std::optional<std::vector<int>> buttons;  // the buttons (1 to 4) to press, when a path was found
    bool exhausted = false;                   // the bound was reached before the search ended
  };
  // Depth-first over the token's paths from cell 1, visiting at most `max_states` positions.
  static PathSearch find_path(const std::array<bool, total_hits + 1>& blocked, long max_states);
  // The blocked cells of this board (cells with a "not" mark).
  std::array<bool, total_hits + 1> blocked_cells() const;

 protected:
  void setup() override;
  bool accepts(Node& target) const override;
  void tap(Node&) override { click_fun(); }
  void reset() override;
  void add_state(Json& j) const override;

 private:
  Node& cell(int c) const;
  Node& token() const;
};

}  // namespace corv
