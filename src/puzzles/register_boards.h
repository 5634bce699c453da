#pragma once
// The board puzzles' components, and the `--check` check that each board the scene holds can be
// solved by play from its start (or, where its fixed configuration cannot, is offered the skip).
#include <cstddef>
#include <vector>

namespace corv {

class ComponentRegistry;
class Scene;
struct LoadProblem;

void register_boards(ComponentRegistry& registry);
void check_boards(Scene& scene, std::vector<LoadProblem>& problems);

// States the check's search may visit per board.
inline constexpr std::size_t kBoardCheckStates = 400000;

}  // namespace corv
