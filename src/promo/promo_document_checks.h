#pragma once
// `--check` of the promotion documents the content folder ships (hosts that are folders of it): each
// is a list of records whose game addresses can be opened and whose icons exist.
#include <vector>

#include "platform/content/scene_loader.h"

namespace corv {

class Scene;

void check_promo_documents(Scene& scene, std::vector<LoadProblem>& problems);

}  // namespace corv
