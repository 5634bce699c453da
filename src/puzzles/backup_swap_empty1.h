#pragma once
// A token board: pieces with Property `pro` 1 are tokens ("b1" and "b2"), the others empty spots.
// Select a token, then tap an empty spot on a neighbouring slot, and the token moves there and stays
// selected. Solved when every piece stands on its answer slot; the answer is set in the scene.
#include "puzzles/board_puzzle.h"

namespace corv {

class backup_swap_empty1 : public BoardPuzzle {
 public:
  static constexpr int kTokens = 2;

  backup_swap_empty1();

  void click_fun();
  void check_fun();
  void move_enab_fun() { move = true; }

  BoardModel model() const override;
  bool scene_configured() const override { return ans_arr != std::vector<int>(20, 0); }

 protected:
  void setup() override;
  void tap(Node&) override { click_fun(); }
  void reset() override;
};

}  // namespace corv
