#pragma once
// `corvanth --solve`: a walkthrough script (docs/scripts.md) from the title page to the completion page,
// written from one play the progress search found, with what the end does not need left out. Rooms
// are walked to by their arrows and jump controls, views opened and closed, items picked up and
// dragged, and each puzzle solved by its answer or by the board search's moves, under a comment that
// names its clue.
#include <string>

#include "app/progress/progress_search.h"

namespace corv {

class Scene;

struct WrittenWalkthrough {
  std::string script;  // the script so far, when it fails
  std::string error;   // "" when it reaches the completion page
};

// The steps of `path` that lead to the end: what sets a fact, shows an object or reaches a room that
// a later kept step needs, and every door (an open door may uncover what lies behind it).
std::vector<int> steps_to_the_end(const ProgressSearch& search, const std::vector<int>& path);

WrittenWalkthrough write_walkthrough(Scene& scene);

}  // namespace corv
