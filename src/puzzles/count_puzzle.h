#pragma once
// A 3 x 3 board of number tiles "b1" to "b9" (face value: Property `pro`): any two tiles swap; it is
// solved when the middle row (local y 0) and the middle column (local x 0) each add up to 11. With
// `shuffle` set, the tiles are dealt to random places at set-up (never a solved board).
#include "platform/anim/tween.h"
#include "puzzles/puzzle.h"

namespace corv {

class count_puzzle : public Puzzle {
 public:
  static constexpr int total_objects = 9;
  static constexpr int kSum = 11;

  count_puzzle();

  bool shuffle = true;  // set in the scene
  Sequence scale_Sequence;

  void click_fun();
  void check_fun();
  // The middle row's and the middle column's sums now.
  std::pair<int, int> sums() const;

  std::vector<ConfigProblem> config_problems() const override;
  // The tiles where they are (their dealt homes too) and the selection with its tint.
  void take_state(const Puzzle& running) override;

 protected:
  void setup() override;
  void tap(Node&) override { click_fun(); }
  void reset() override;
  void add_state(Json& j) const override;

 private:
  void deal();

  Color tint_before_;  // the selected tile's own colour, given back when it is let go
};

}  // namespace corv
