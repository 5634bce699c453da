#pragma once
// `--check` checks that a board configured in the scene can be finished by play from its start
// position: a search of the moves from the start, bounded by the number of positions it visits.
#include <vector>

namespace corv {

class Scene;
struct LoadProblem;

inline constexpr long kReachabilityBound = 200000;

void check_reachability(Scene& scene, std::vector<LoadProblem>& problems);

}  // namespace corv
