#pragma once
// A twelve-slot board with four ring buttons "btn1" ... "btn4" (each turns a ring of four slots)
// and exchanges of two pieces between the paired slots 2 and 8, 6 and 12. Solved when pieces 1 to
// 8 stand on their answer slots. The scene sets the piece and button counts.
#include "puzzles/board_puzzle.h"

namespace corv {

class Swap_Move : public BoardPuzzle {
 public:
  static constexpr int kCompared = 8;

  Swap_Move();

  int total_buttons = 0;
  int count1 = 1;
  SlotTable main_move_arr;  // entry k: the ring of button k

  void click_fun();
  void move_fun();
  void check_fun();

  BoardModel model() const override;
  bool scene_configured() const override { return true; }  // its counts come from the scene
  int slot_count() const override { return 12; }
  std::vector<ConfigProblem> config_problems() const override;
  // The board and the step of the turn under way.
  void take_state(const Puzzle& running) override;

 protected:
  void setup() override;
  void tap(Node&) override { click_fun(); }
  void reset() override { reset_board("check_fun"); }

 private:
  int ring_number() const;  // of the button in `current_target`, or 0
};

}  // namespace corv
