#pragma once
// What a game subsystem registers with the engine: its component classes, its `--check` checks and
// the named state the script driver reads. Each caller fills in only what it needs; a subsystem's
// `register_<subsystem>` adds to every part that is set and skips the others.
namespace corv {

class CheckRegistry;
class ComponentRegistry;
class Scene;
class StateFields;

struct GameRegistration {
  ComponentRegistry* components = nullptr;
  CheckRegistry* checks = nullptr;
  StateFields* state_fields = nullptr;  // with `scene`: the state of that running scene
  Scene* scene = nullptr;
};

}  // namespace corv
