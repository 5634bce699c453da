#pragma once
// The named state of `Global` for tools and end-to-end scripts (`dump-state`, `expect state`).
namespace corv {
class Scene;
class StateFields;
void add_core_state_fields(StateFields& fields, Scene& scene);
}  // namespace corv
