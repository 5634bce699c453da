#pragma once
// The configurable board: its settings make it a two-tap swap board (`how_many_empty` 0), a sliding
// board with one empty place (1: "b" + N is the empty place) or a token board with several empty
// spots (E >= 2: the last E pieces are empty spots, the others tokens). The neighbour lists
// (`path_arr`, one per slot) and the answer are texts of the scene; pieces with the same `Property`
// `id` (other than "" and "0") stand in for each other in the check. A move lasts `_moveDuration`
// with the easing `_moveEffect`, may spin both pieces one turn and leaves a fading trail of copies
// of `Global.Prefab_Move_effect`. The hint gate is on unless `self_puzzle` is set.
#include <string>
#include <vector>

#include "platform/anim/ease.h"
#include "puzzles/board_puzzle.h"

namespace corv {

class Swap_All_in_One : public BoardPuzzle {
 public:
  static constexpr int kMaxPieces = 79;  // neighbour table entries 1 to 79

  Swap_All_in_One();

  // Set in the scene.
  std::vector<std::string> path_arr;
  bool path_available = true;
  std::string answer;
  int how_many_empty = 0;
  int check_value_only = 0;
  bool self_puzzle = false;
  double _moveDuration = 0.3;
  Ease _moveEffect = Ease::OutQuad;  // the tweens' default
  bool move_with_rot = false;
  bool move_effect = true;

  std::vector<int> answer_arr;

  void click_fun();
  void single_empty_click_fun();
  void multi_empty_click_fun();
  void check_fun();
  void move_enab_fun();

  std::vector<ConfigProblem> config_problems() const override;
  BoardModel model() const override;
  bool scene_configured() const override { return true; }  // its table and answer come from the scene
  bool hint_gated() const override { return !self_puzzle; }
  // Pieces compared by the check: `check_value_only`, else the pieces that are not empty.
  int compared() const;

  void on_update() override;
  bool at_rest() const override { return false; }  // leaves a trail behind a moving piece

 protected:
  void setup() override;
  void activate() override;
  void tap(Node& target) override;
  void reset() override;
  void report_refusal() override;
  void give_taps_back() override;

 private:
  struct Parsed {
    SlotTable table;  // kMaxPieces + 1 entries
    std::vector<int> answer;
    std::vector<ConfigProblem> problems;
  };
  Parsed parse() const;
  int pieces_count() const { return static_cast<int>(path_arr.size()); }
  // The count of the check over slots `vals` (entry i - 1: the slot of piece i).
  int count_matches(const std::vector<int>& vals, const std::vector<std::string>& ids) const;
  std::vector<std::string> group_ids() const;
  bool solved_by(int count) const;
  // The taps every mode handles alike: none once solved, the skip, and (with `view`) the "view"
  // button. True when the tap was taken.
  bool controls(Node& t, bool view);
  void start_move(Node& a, Node& b);
  void spin(Node& piece);
  void trail();
  void hold_input();

  std::vector<Sequence> spins_;
  bool holds_input_ = false;  // this board cleared mouse_enabled for a move
};

}  // namespace corv
