#pragma once
// The plain swap board: tap a piece, then a piece on a neighbouring slot, and the two glide into
// each other's places; solved when every piece stands on its answer slot. The "view" button shows
// the selected piece's neighbours by flipping them. Its neighbour table and answer cover twelve
// slots; the scene sets how many pieces the board has (`total_objects`, two unless set).
#include "puzzles/board_puzzle.h"

namespace corv {

class backup_Swap_Puzzle1 : public BoardPuzzle {
 public:
  static constexpr int kFixedPieces = 2;

  backup_Swap_Puzzle1();

  void click_fun();
  void check_fun();

  BoardModel model() const override;
  std::vector<ConfigProblem> config_problems() const override;

 protected:
  void setup() override { attach_pieces(); }
  void tap(Node& target) override;
  void reset() override { reset_board("check_fun"); }
};

}  // namespace corv
