#pragma once
// A 4 x 3 picture board: each piece is a window (its sprite mask) onto the uncut picture
// `swap_image`, shown by its child "bg". It starts scrambled (piece i on slot change_arr[i - 1]),
// neighbouring pieces swap, and it is solved with every piece at home. Closing the view keeps
// the arrangement; an exchange still gliding is finished first.
#include <array>

#include "platform/content/assets.h"
#include "puzzles/board_puzzle.h"

namespace corv {

class Swap_Puzzle_No_crop : public BoardPuzzle {
 public:
  static constexpr std::array<int, 12> change_arr{11, 5, 9, 7, 10, 1, 2, 12, 4, 8, 6, 3};

  Swap_Puzzle_No_crop();

  SpriteRef swap_image;  // set in the scene

  void click_fun();
  void check_fun();
  void pos_fun();
  // Shows the skip button without the web build's notice.
  void skip_visible();

  BoardModel model() const override;
  std::vector<ConfigProblem> config_problems() const override;
  // The board as the base takes it, and each piece's mask layers (a selected piece is drawn raised).
  void take_state(const Puzzle& running) override;

 protected:
  void setup() override;
  void tap(Node&) override { click_fun(); }
  void reset() override;
  void raise(Node& piece, const Node& over) override;
  void lower(Node& piece) override;

 private:
  void layer(Node& piece, int front) const;
};

}  // namespace corv
