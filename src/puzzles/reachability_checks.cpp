/*
 * Searches every Btn_Move2 board in the scene tree for a path that finishes it, and reports a load
 * problem for each board where none was found.
 */
#include "puzzles/reachability_checks.h"

#include "core/game_checks.h"
#include "platform/content/content_check.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "puzzles/Btn_Move2.h"

namespace corv {

namespace {

void check_path_board(const Btn_Move2& board, std::vector<LoadProblem>& problems) {
  if (!board.config_problems().empty()) return;  // reported by the configuration check
  const Btn_Move2::PathSearch search = Btn_Move2::find_path(board.blocked_cells(), kReachabilityBound);
  // A found path ends the check. Otherwise `exhausted` decides the message: if the position bound
  // ran out, a path may still exist; if not, the search ended by itself without one.
  if (search.buttons) return;
  problems.push_back(problem_at(board.node(), "Btn_Move2",
                                search.exhausted
                                    ? "no path found through every open cell to cell 36 within " +
                                          std::to_string(kReachabilityBound) + " positions"
                                    : "no path leads from cell 1 through every open cell to cell 36: the board can "
                                      "only be skipped"));
}

}  // namespace

void check_reachability(Scene& scene, std::vector<LoadProblem>& problems) {
  auto walk = [&](auto& self, Node& n) -> void {
    for (const auto& c : n.components())
      if (const auto* b = dynamic_cast<const Btn_Move2*>(c.get())) check_path_board(*b, problems);
    // Children are visited whether active or not, so boards in closed views are checked too.
    for (const auto& child : n.children()) self(self, *child);
  };
  walk(walk, scene.root());
}

}  // namespace corv
