// Every board the built-in game ships can be finished by play: the board search finds a way from its
// start to its goal, and the start is not solved already.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board_solutions.h"
#include "platform/scene/scene.h"

namespace corv::testing {
namespace {

TEST(BuiltinBoards, EveryShippedBoardIsSolvableByPlay) {
  PuzzleFixture g{"../../scene"};
  g.start();
  std::set<std::string> classes;
  auto walk = [&](auto& self, Node& n) -> void {
    for (const auto& c : n.components())
      if (const auto* board = dynamic_cast<const BoardPuzzle*>(c.get())) {
        SCOPED_TRACE(n.path());
        classes.insert(board->class_name());
        EXPECT_TRUE(board->config_problems().empty());
        const BoardModel model = board->model();
        EXPECT_FALSE(model.solved(model.start)) << "the board starts solved";
        EXPECT_FALSE(solve(*board).empty());
      }
    for (const auto& child : n.children()) self(self, *child);
  };
  walk(walk, g.root());
  for (const char* kind : {"backup_Swap_Puzzle1", "Count_Equal_Swap", "Swap_Puzzle_No_crop", "backup_empty1",
                           "backup_swap_empty1"})
    EXPECT_TRUE(classes.count(kind)) << kind << " is in the built-in game";
}

}  // namespace
}  // namespace corv::testing
