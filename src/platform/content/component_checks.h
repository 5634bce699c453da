#pragma once
// Checks of the engine's own components that otherwise fail only when tapped or played: button
// bindings (target, class, handler, argument), buttons without a collider, toggles without a target,
// animation clips and track paths that name nothing.
#include <vector>

#include "platform/content/scene_loader.h"

namespace corv {

class ComponentRegistry;
class Scene;

void check_engine_components(Scene& scene, const ComponentRegistry& registry, std::vector<LoadProblem>& problems);

}  // namespace corv
