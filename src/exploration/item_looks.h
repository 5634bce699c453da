#pragma once
// Small scene operations shared by zoom triggers, targets and inventory items.
#include <string_view>
#include <vector>

#include "platform/base/math.h"

namespace corv {

class Global;
class Node;

// Hides every object of `hide`, then shows every object of `show` (missing entries are skipped).
void hide_then_show(const std::vector<Node*>& hide, const std::vector<Node*>& show);
// Shows or hides an optional child; false when there is none.
bool set_child_active(Node& parent, std::string_view path, bool active);
// Switches the node's box collider on or off when it has one.
void set_collider_enabled(Node& node, bool enabled);
// Starts or stops drawing the node's sprite when it has one.
void set_sprite_drawn(Node& node, bool drawn);
// Plays the default clip of the node's animation; false when it has none.
bool play_animation(Node& node);
bool has_animation(const Node& node);
// Plays the hit particle effect of the scene's Custom_Script at a world point.
void play_hit_effect(Global& g, Vec3 at);
// The last step of the game: the arrival box, the banner, the bar and the room go; the completion
// page of the platform shows and input is enabled again.
void show_completion_page(Global& g);

}  // namespace corv
