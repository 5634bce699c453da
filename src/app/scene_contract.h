#pragma once
// The game's scene contract, checked before play: a game that fails it is not played.
#include <string>
#include <vector>

#include "platform/content/scene_loader.h"

namespace corv {

class Scene;

// The problems of the scene contract in a loaded scene, located in the scene file where `loaded` can.
std::vector<LoadProblem> scene_contract_problems(Scene& scene, const LoadResult& loaded);

// Logs the load's problems and, when it loaded, the scene contract's; returns how many are errors.
// A game with any is not played. `first_error`, when given, gets the first error as logged.
int log_content_problems(Scene& scene, const LoadResult& loaded, std::string* first_error = nullptr);

}  // namespace corv
