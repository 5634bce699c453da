#pragma once
// `--check` of the promotion popup's and the completion pages' structure.
#include <vector>

#include "platform/content/scene_loader.h"

namespace corv {

class Scene;

void check_popup(Scene& scene, std::vector<LoadProblem>& problems);
void check_completion_page(Scene& scene, std::vector<LoadProblem>& problems);

}  // namespace corv
