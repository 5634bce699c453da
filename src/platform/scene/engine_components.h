#pragma once
// Registers the engine's own component classes (colliders, shapes, scene data) for scene files.
namespace corv {
class ComponentRegistry;
void register_engine_components(ComponentRegistry& registry);
}  // namespace corv
