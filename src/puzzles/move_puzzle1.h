#pragma once
// A sixteen-slot board whose numbered buttons "btn" + k each turn a ring of slots; the pieces form
// groups of four (1-4, 5-8, 9-12, 13-16) and it is solved when every piece stands on one of its
// group's slots. Slot s's place is the home of the object "b" + s, so every slot a ring reaches has
// such an object, with or without a piece. The scene sets the piece and button counts and, with
// `start_slots` ("s1,s2,..."), where the pieces start.
#include <string>

#include "puzzles/board_puzzle.h"

namespace corv {

class move_puzzle1 : public BoardPuzzle {
 public:
  static constexpr int kSlots = 16;

  move_puzzle1();

  int total_buttons = 1;
  std::string start_slots;  // "" : piece i starts on slot i
  bool press = false;       // a finished turn waits for its check
  int count1 = 1;
  int st = 1;  // the button last pressed

  void on_clk();
  void move_fun();
  void chk_fun();
  void pos_fun();
  void skip_visible();

  BoardModel model() const override;
  bool scene_configured() const override {
    return total_objects != 12 || total_buttons != 1 || !start_slots.empty();
  }
  int slot_count() const override { return kSlots; }
  std::vector<ConfigProblem> config_problems() const override;
  // The board and the turn under way (its ring, step and pending check).
  void take_state(const Puzzle& running) override;
  // The group slots of piece i (1 to 16).
  static const std::vector<int>& group_slots(int piece);

 protected:
  void setup() override;
  void activate() override { offer_skip(); }
  void tap(Node&) override { on_clk(); }
  void reset() override;
  void give_taps_back() override;

 private:
  std::vector<int> starts() const;  // the start slot of each piece (empty when the text is unfit)
};

}  // namespace corv
