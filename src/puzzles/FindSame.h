#pragma once
// A memory game of ten cards "b1" to "b10" laid face down (face: the child "ans", scale 0 while
// down; pair number: Property `pos`). Two cards turn at a time; a pair stays up. All five pairs
// found solve it. With `shuffle` set, the cards are dealt to random places at set-up.
#include "platform/anim/tween.h"
#include "puzzles/puzzle.h"

namespace corv {

class FindSame : public Puzzle {
 public:
  static constexpr int total_objects = 10;

  FindSame();

  bool shuffle = true;  // set in the scene
  Sequence scale_Sequence, scale_Sequence2;

  void click_fun();
  void cond_chk();
  void check_fun();
  void enable_fun() { move = true; }

  std::vector<ConfigProblem> config_problems() const override;
  // The cards where they are (their dealt homes too), which are face up or found, and the turned one.
  void take_state(const Puzzle& running) override;

 protected:
  void setup() override;
  bool accepts(Node& target) const override;
  void tap(Node&) override { click_fun(); }
  void reset() override;
  void add_state(Json& j) const override;

 private:
  Sequence flip(Node& card, bool face_up);
  void deal();
};

}  // namespace corv
