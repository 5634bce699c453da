#pragma once
// The state `dump-state` prints and `expect state` reads: the engine's own fields (frame, time,
// log_count), the game's registered fields, and the scene tree.
#include "platform/base/json.h"

namespace corv {

class Node;
class Scene;
class StateFields;

// {"name", "active" (own flag), "position" [x, y, z], "components" [class names], "children" [...]}
Json node_state_json(const Node& node);
// "frame" (frames run), "time" (game seconds), "log_count" (lines logged since the start).
void add_engine_state_fields(StateFields& fields, Scene& scene);
// The fields of `engine` then `game` (may be null) by name, and "tree".
Json scene_state_json(Scene& scene, const StateFields& engine, const StateFields* game);

}  // namespace corv
