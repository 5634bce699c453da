#pragma once
// A memory puzzle: the start control "on1" or "on2" plays a sequence of five glows on the buttons
// "b1" to "b5"; repeating it turns that sequence's lamp ("light1", "light2") from red to green. Both
// lamps green solve it.
#include <array>
#include <vector>

#include "platform/anim/tween.h"
#include "puzzles/puzzle.h"

namespace corv {

class Light_Order : public Puzzle {
 public:
  static constexpr int total_objects = 5;

  Light_Order();

  std::array<std::array<int, 5>, 3> glow_Arr{{{4, 2, 5, 1, 3}, {5, 3, 2, 1, 4}, {1, 3, 5, 2, 4}}};
  int current_num = 0;
  std::vector<int> click_arr1, click_arr2;
  Sequence tween_Sequence;

  void Click_fun(Node& button);
  void move_enab_fun() { move = true; }
  void skip_fun() override;
  bool lamp_green(int n) const;

  std::vector<ConfigProblem> config_problems() const override;
  // The sequence shown last, the buttons entered for each, the lit buttons and the lamps.
  void take_state(const Puzzle& running) override;

 protected:
  void setup() override;
  bool accepts(Node& target) const override;
  void tap(Node& target) override;
  void reset() override;
  void add_state(Json& j) const override;

 private:
  void light_fun(int light_num);
  void glows_off();
  void set_lamp(int n, bool green);
  std::vector<int>& entered() { return current_num == 1 ? click_arr1 : click_arr2; }
};

}  // namespace corv
