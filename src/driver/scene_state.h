#pragma once
// The state `dump-state` prints and `expect state` reads: the engine's own fields (frame, time,
// log_count), the game's registered fields, and the scene tree.
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/json.h"

namespace corv {

class KeyFocus;
class Node;
class Scene;
class StateFields;

// {"name", "active" (own flag), "position" [x, y, z], "scale" [x, y, z], "components" [class names], and
// where the node has them "text", "sprite" (file), "property" {val, pro, pos, row, col, have_box, id};
// then "children" [...]}
Json node_state_json(const Node& node);

// The node properties a script can read as "PATH.PROP".
bool is_node_property(std::string_view prop);
// One of them: active (in the hierarchy), text, sprite, scale, position, or a Property's value;
// nullopt with `problem` when the node lacks what holds it.
std::optional<Json> node_property_json(const Node& node, std::string_view prop, std::string& problem);
// "frame" (frames run), "time" (game seconds), "log_count" (lines logged since the start).
void add_engine_state_fields(StateFields& fields, Scene& scene);
// The keyboard's focus: `focus` (the path of the focused node, "" while the keys are not in use),
// `focus_chosen` (the item chosen for use, "") and `focus_order` (the paths the focus moves through).
void add_focus_state_fields(StateFields& fields, Scene& scene, KeyFocus& focus);
// The fields of `engine` then `game` (may be null) by name, and "tree".
Json scene_state_json(Scene& scene, const StateFields& engine, const StateFields* game);

}  // namespace corv
