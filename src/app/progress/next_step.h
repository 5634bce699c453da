#pragma once
// The "next useful step" of the developer overlay: the progress of the game under way read from
// Global's state, and the first step of a play from there to the completion page.
#include <string>

#include "app/progress/progress_search.h"

namespace corv {

class Scene;

// The progress state of the running game (items, clues, solved views, doors, slots, the bar, the room).
ProgressState state_of_game(const ProgressSearch& search, Scene& scene);

// "collecting item 8 at Zoom/zoom30/obj8", or why there is none.
std::string next_useful_step(const ProgressSearch& search, Scene& scene);

}  // namespace corv
