#pragma once
// A clock with two hands, each moved 45 degrees clockwise by its own button ("btn" in its name, a
// Property with id "button"; `val` 1 for the first hand). It opens when both hands stand at step 1.
#include <array>

#include "puzzles/puzzle.h"

namespace corv {

class Clock_two_sides1 : public Puzzle {
 public:
  Clock_two_sides1();

  // Set in the scene.
  Node* rot_mc = nullptr;
  Node* rot_mc2 = nullptr;

  int rot_val = 0, rot_val2 = 0;
  std::array<int, 10> rot_arr{0, 45, 90, 135, 180, 225, 270, 315, 360, 405};

  void on_clk(Node& target);
  void check_fun();
  void move_enab_fun() { move = true; }

  std::vector<ConfigProblem> config_problems() const override;
  // The hands' steps, and the hands turned to them.
  void take_state(const Puzzle& running) override;

 protected:
  void setup() override;
  bool accepts(Node& target) const override;
  void tap(Node& target) override { on_clk(target); }
  void reset() override;
  void add_state(Json& j) const override;

 private:
  void step_hand(Node& hand, int& step, const char* label);
};

}  // namespace corv
