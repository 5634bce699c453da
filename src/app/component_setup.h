#pragma once
// The component classes a scene file may name.
namespace corv {
class ComponentRegistry;
// Registers the engine's own components and the game's.
void register_all_components(ComponentRegistry& registry);
}  // namespace corv
