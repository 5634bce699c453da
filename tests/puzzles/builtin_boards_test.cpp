// Every board the built-in game ships can be finished by play: the board search finds a way from its
// start to its goal, the start is not solved already, and the walkthrough solves the board's view.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "board_solutions.h"
#include "platform/scene/scene.h"

namespace corv::testing {
namespace {

// The number of the zoom view ("zoom" + n) that holds the node, or -1.
int zoom_view_of(const Node& n) {
  for (const Node* p = &n; p; p = p->parent())
    if (p->name.size() > 4 && p->name.rfind("zoom", 0) == 0 &&
        p->name.find_first_not_of("0123456789", 4) == std::string::npos)
      return std::stoi(p->name.substr(4));
  return -1;
}

TEST(BuiltinBoards, EveryShippedBoardIsSolvableByPlayAndTheWalkthroughSolvesIt) {
  PuzzleFixture g{"../../scene"};
  g.start();
  std::ostringstream walkthrough;
  walkthrough << std::ifstream("../../scene/walkthrough.script").rdbuf();
  ASSERT_FALSE(walkthrough.str().empty());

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
        const int view = zoom_view_of(n);
        ASSERT_GE(view, 0) << "a board lies in a zoom view";
        EXPECT_NE(walkthrough.str().find("expect state code_arr[" + std::to_string(view) + "] true"),
                  std::string::npos)
            << "the walkthrough solves view " << view;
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
