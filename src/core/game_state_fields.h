#pragma once
// The game's named state for tools and end-to-end scripts (`dump-state`, `expect state`).
namespace corv {
class Scene;
class StateFields;
void register_game_state_fields(StateFields& fields, Scene& scene);
}  // namespace corv
