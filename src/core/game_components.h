#pragma once
// Registers the game's component classes (fields and public handlers) with the engine.
namespace corv {
class ComponentRegistry;
void register_game_components(ComponentRegistry& registry);
}  // namespace corv
