/*
 * Makes backup_Swap_Puzzle1 known to the component registry and, separately, proves by search
 * whether the boards in a scene can be solved. The search works on the model a board builds from
 * its scene values, so no piece is moved.
 */
#include "puzzles/register_boards.h"

#include "platform/content/content_check.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "puzzles/backup_Swap_Puzzle1.h"

namespace corv {

namespace {

// The scene-set fields and the handlers every board has.
template <class T>
ClassBuilder<T>& add_board(ClassBuilder<T>& b) {
  // skip_fun schedules its check by name, "check_fun" by default, so that handler has to be
  // registered.
  add_lifecycle(b).handler("click_fun", &T::click_fun).handler("check_fun", &T::check_fun);
  return b;
}

void check_board(const Node& n, const BoardPuzzle& board, std::vector<LoadProblem>& problems) {
  if (!board.config_problems().empty()) return;  // reported by the puzzle check
  const BoardSearch found = search_board(board.model(), kBoardCheckStates);
  const std::string field = board.class_name();
  if (found.result == BoardSearch::Result::solved) return;
  // Reaching the bound proves nothing either way, so this is reported whether or not the board has
  // a skip.
  if (found.result == BoardSearch::Result::bound_reached) {
    problems.push_back({kCheckedSceneFile, n.path(), field,
                        "no solution found within " + std::to_string(kBoardCheckStates) + " board states"});
    return;
  }
  const std::string what = "cannot be solved by play from its start (" + std::to_string(found.visited) + " states)";
  // From here on the search has run out of states, so play cannot solve the board and only `Skip`
  // decides which problem is reported.
  if (board.Skip)
    problems.push_back({kCheckedSceneFile, n.path(), field, what + "; only the skip finishes it", false});
  else
    problems.push_back({kCheckedSceneFile, n.path(), field, what + " and it has no skip"});
}

}  // namespace

void register_boards(ComponentRegistry& c) {
  auto swap = c.add<backup_Swap_Puzzle1>("backup_Swap_Puzzle1");
  // &BoardPuzzle::total_objects is typed as a member of the base; the cast makes it a member
  // pointer of the registered class.
  add_board(swap).field("total_objects", static_cast<int backup_Swap_Puzzle1::*>(&BoardPuzzle::total_objects));
}

void check_boards(Scene& scene, std::vector<LoadProblem>& problems) {
  auto walk = [&](auto& self, Node& n) -> void {
    // The cast matches any class derived from BoardPuzzle, so a new kind of board is checked
    // without a change here.
    for (const auto& c : n.components())
      if (const auto* b = dynamic_cast<const BoardPuzzle*>(c.get())) check_board(n, *b, problems);
    for (const auto& child : n.children()) self(self, *child);
  };
  walk(walk, scene.root());
}

}  // namespace corv
