#pragma once
// A row of buttons whose states form a code: an order lock (press in the right order), a counter
// lock (presses per button), a dial lock (each button a wheel turning by `rot_angle`) or a cycling
// lock (each button cycles through its child pictures). Taps come through the click control on
// each button, which calls `click_fun`; the check compares the code text with `answer`.
#include <string>
#include <vector>

#include "platform/anim/tween.h"
#include "platform/base/math.h"
#include "puzzles/puzzle.h"

namespace corv {

class NumberLock : public Puzzle {
 public:
  static constexpr int kValues = 33;

  enum class Mode { order, counter, dial, cycling };

  NumberLock();

  // Set in the scene.
  std::string answer;
  bool background_available = false;
  bool order_click = false;
  bool click_count = false;
  float rot_angle = 0;
  bool click_eff = true;

  // Run-time state.
  std::vector<int> val_arr = std::vector<int>(kValues, 0);
  std::vector<std::string> val_get_arr;

  Mode mode() const;
  // The buttons: children from index `background_available` on.
  std::vector<Node*> buttons() const;
  // The code text of the current state ("3,1,4," or "2,0,7,").
  std::string code() const;

  void click_fun(Node* clk_node);
  void check_fun();
  void skip_fun() override;
  // The code entered so far; a dial's wheels turned to it.
  void take_state(const Puzzle& running) override;

  std::vector<ConfigProblem> config_problems() const override;

 protected:
  void setup() override;
  void activate() override;
  void reset() override;
  void report_refusal() override;
  void report_success() override;
  void give_taps_back() override;
  void add_state(Json& j) const override;

 private:
  // The entry of val_arr a tap on `button` changes, or -1 (logged) when it has none.
  int value_index(const Node& button) const;
  void press_looks(Node& button, bool pressed) const;
  void turn_dial(Node& button, int index);
  void cycle(Node& button, int index);
  bool zoom101_rule() const;
  void attach_click_controls();

  std::vector<Vec3> base_scale_;  // per child index, taken at set-up
  std::vector<Sequence> pulses_;
};

}  // namespace corv
