#pragma once
// `--check` of the game's progress: from the title page's New Game, can the completion page be
// reached, and is there a dead end on the way? Reports, at their places, the views that never open,
// the items never picked up or never used, the targets no item reaches, the doors and puzzles that
// never open, the steps after which the end can no longer be reached, and the puzzles whose clue
// shows only after them.
#include <string>
#include <vector>

namespace corv {

class Scene;
struct LoadProblem;

// The check's name in the registry.
inline constexpr const char* kProgressCheck = "progress";

// `summary`, when given, gets one line on what was proved ("the completion page can be reached ...").
void check_progress(Scene& scene, std::vector<LoadProblem>& problems, std::string* summary = nullptr);

}  // namespace corv
