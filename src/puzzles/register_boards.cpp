/*
 * Registers the board puzzle classes under their scene names and checks that the boards in a scene
 * can be solved. Registration goes through add_board, or add_lifecycle directly, and then adds the
 * fields and handlers of each class. The check walks the scene tree, runs the board search on each
 * board's model and turns the outcome into a load problem, except when the board has a solution of
 * at least one move.
 */
#include "puzzles/register_boards.h"

#include "platform/content/content_check.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "puzzles/Count_Equal_Swap.h"
#include "puzzles/Swap_Move.h"
#include "puzzles/Swap_Puzzle_No_crop.h"
#include "puzzles/backup_Swap_Puzzle1.h"
#include "puzzles/backup_empty1.h"
#include "puzzles/backup_swap_empty1.h"
#include "puzzles/move_puzzle1.h"

namespace corv {

namespace {

// The scene-set fields and the handlers every board has.
template <class T>
ClassBuilder<T>& add_board(ClassBuilder<T>& b) {
  // Needs a class with both click_fun and check_fun; move_puzzle1 has on_clk and chk_fun in their
  // place and so calls add_lifecycle itself.
  add_lifecycle(b).handler("click_fun", &T::click_fun).handler("check_fun", &T::check_fun);
  return b;
}

void check_board(const Node& n, const BoardPuzzle& board, std::vector<LoadProblem>& problems) {
  if (!board.config_problems().empty()) return;  // reported by the puzzle check
  const BoardSearch found = search_board(board.model(), kBoardCheckStates);
  const std::string field = board.class_name();
  // Solved with no moves means the start position already meets the rule, which leaves the player
  // nothing to do.
  if (found.result == BoardSearch::Result::solved && found.solution.empty()) {
    const ClassInfo* cls = board.class_info();
    // Points the report at the field that holds the answer when the class registers one:
    // backup_empty1 registers ans_arr, so the report names backup_empty1.ans_arr. Other classes
    // are reported by class name alone.
    const char* answer = cls && cls->find_field("answer") ? ".answer" : cls && cls->find_field("ans_arr") ? ".ans_arr" : "";
    problems.push_back({kCheckedSceneFile, n.path(), field + answer,
                        "the board is solved at its start: its answer is where the pieces begin"});
    return;
  }
  if (found.result == BoardSearch::Result::solved) return;
  if (found.result == BoardSearch::Result::bound_reached) {
    problems.push_back({kCheckedSceneFile, n.path(), field,
                        "no solution found within " + std::to_string(kBoardCheckStates) + " board states"});
    return;
  }
  // Past this point the search has ended within its bound without a solution, so the visited count
  // describes a completed search.
  const std::string what = "cannot be solved by play from its start (" + std::to_string(found.visited) + " states)";
  // A board with fixed values can still be finished by its skip, so it gets its own wording and is
  // the one report to pass false as the last value. Values set in the scene, or a board without a
  // skip, take the other branch.
  if (board.Skip && !board.scene_configured())
    problems.push_back({kCheckedSceneFile, n.path(), field, what + "; only the skip finishes it", false});
  else
    problems.push_back({kCheckedSceneFile, n.path(), field,
                        what + (board.Skip ? " with the values the scene sets" : " and it has no skip")});
}

}  // namespace

void register_boards(ComponentRegistry& c) {
  auto swap = c.add<backup_Swap_Puzzle1>("backup_Swap_Puzzle1");
  // total_objects belongs to BoardPuzzle, so its member pointer has the base class's type; the
  // cast turns it into a member pointer of the class being registered.
  add_board(swap).field("total_objects", static_cast<int backup_Swap_Puzzle1::*>(&BoardPuzzle::total_objects));

  auto sums = c.add<Count_Equal_Swap>("Count_Equal_Swap");
  add_board(sums);

  auto picture = c.add<Swap_Puzzle_No_crop>("Swap_Puzzle_No_crop");
  // Puzzle::skip_visible is not virtual, so the shared registration points at that version; this
  // class names its handler again after it.
  add_board(picture)
      .field("swap_image", &Swap_Puzzle_No_crop::swap_image)
      .handler("pos_fun", &Swap_Puzzle_No_crop::pos_fun)
      .handler("skip_visible", &Swap_Puzzle_No_crop::skip_visible);

  auto slide = c.add<backup_empty1>("backup_empty1");
  add_board(slide)
      .field("ans_arr", static_cast<std::vector<int> backup_empty1::*>(&BoardPuzzle::ans_arr))
      .handler("move_enab_fun", &backup_empty1::move_enab_fun);

  auto tokens = c.add<backup_swap_empty1>("backup_swap_empty1");
  add_board(tokens)
      .field("ans_arr", static_cast<std::vector<int> backup_swap_empty1::*>(&BoardPuzzle::ans_arr))
      .handler("move_enab_fun", &backup_swap_empty1::move_enab_fun);

  auto rings = c.add<move_puzzle1>("move_puzzle1");
  add_lifecycle(rings)
      .field("total_objects", static_cast<int move_puzzle1::*>(&BoardPuzzle::total_objects))
      .field("total_buttons", &move_puzzle1::total_buttons)
      .field("start_slots", &move_puzzle1::start_slots)
      .handler("on_clk", &move_puzzle1::on_clk)
      .handler("chk_fun", &move_puzzle1::chk_fun)
      .handler("pos_fun", &move_puzzle1::pos_fun)
      .handler("skip_visible", &move_puzzle1::skip_visible);

  auto turns = c.add<Swap_Move>("Swap_Move");
  add_board(turns)
      .field("total_objects", static_cast<int Swap_Move::*>(&BoardPuzzle::total_objects))
      .field("total_buttons", &Swap_Move::total_buttons);
}

void check_boards(Scene& scene, std::vector<LoadProblem>& problems) {
  auto walk = [&](auto& self, Node& n) -> void {
    for (const auto& c : n.components())
      if (const auto* b = dynamic_cast<const BoardPuzzle*>(c.get())) check_board(n, *b, problems);
    // Children are visited whether active or not, so boards in closed views are checked too.
    for (const auto& child : n.children()) self(self, *child);
  };
  walk(walk, scene.root());
}

}  // namespace corv
