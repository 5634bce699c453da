#pragma once
// A safe dial: `rot_fun` turns the dial one 45-degree step (down from 0 to 135, then up to 0, and so
// on), `ok_fun` confirms the value shown; the confirmed values, each followed by ",", must spell
// `answer`. The scene wires its dial control to `rot_fun` and its OK control to `ok_fun`.
#include <string>

#include "puzzles/puzzle.h"

namespace corv {

class Property;

class rot_puzzle : public Puzzle {
 public:
  rot_puzzle();

  // Set in the scene.
  std::string answer;
  Node* round_mc = nullptr;  // the dial; its Property's `val` holds the value shown
  Node* mclip = nullptr;     // when set, the dial is reset on closing

  float rot_angle = 45;
  bool clock_rot = false;  // false: the value goes down by a step
  bool rot_clk = true;     // the dial takes a control
  std::string clk_str;

  void rot_fun();
  void ok_fun();
  void move_enab_fun() { rot_clk = true; }

  std::vector<ConfigProblem> config_problems() const override;
  // The value shown, the dial turned to it, the way it turns next, and the entry so far.
  void take_state(const Puzzle& running) override;

 protected:
  void setup() override;
  void reset() override;
  void add_state(Json& j) const override;

 private:
  Property& dial() const;
  void turn(int value);
};

}  // namespace corv
