#pragma once
// `--check` of the items' flow: every item a collectable object gives is taken somewhere (a target,
// an inner view, a removal), and every target slot is filled by an item that some object gives.
#include <vector>

#include "platform/content/scene_loader.h"

namespace corv {

class Scene;

void check_item_uses(Scene& scene, std::vector<LoadProblem>& problems);

}  // namespace corv
