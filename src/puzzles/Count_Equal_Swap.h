#pragma once
// A 3 x 3 board of the numbers 1 to 9 (face value: Property `pro` = the piece's number) whose
// neighbouring pieces swap; solved when every row and every column adds up to 15 (the diagonals
// are not tested).
#include <array>

#include "puzzles/board_puzzle.h"

namespace corv {

class Count_Equal_Swap : public BoardPuzzle {
 public:
  static constexpr int kSum = 15;

  Count_Equal_Swap();

  std::array<int, 10> cnt_arr{};  // face value per slot

  void click_fun();
  void check_fun();

  BoardModel model() const override;
  // Rows and columns of slots 1 to 9 (row by row) each add up to 15; faces[s] is slot s's value.
  static bool sums_hold(const std::array<int, 10>& faces);

 protected:
  void setup() override;
  void tap(Node&) override { click_fun(); }
  void reset() override { reset_board("check_fun"); }
};

}  // namespace corv
