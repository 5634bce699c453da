#pragma once
// A sliding board with one empty place (the piece "b" + empty_val, drawn as a hole): a tapped
// piece next to the hole slides into it and the hole takes the piece's slot. Solved when every
// piece, the hole included, stands on its answer slot; the answer is set in the scene.
#include "puzzles/board_puzzle.h"

namespace corv {

class backup_empty1 : public BoardPuzzle {
 public:
  backup_empty1();

  int empty_val = 1;

  void click_fun();
  void check_fun();
  void move_enab_fun() { move = true; }

  BoardModel model() const override;
  bool scene_configured() const override;
  std::vector<ConfigProblem> config_problems() const override;

 protected:
  void setup() override;
  void tap(Node&) override { click_fun(); }
  void reset() override;
  bool accepts(Node& target) const override;
};

}  // namespace corv
