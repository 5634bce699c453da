#pragma once
// Small pieces the room controls share: calls into other subsystems' components by handler name,
// the platform kind, opening an address, and the clue lists of backgrounds and views.
#include <string>
#include <string_view>

#include "platform/base/math.h"
#include "platform/scene/handler.h"
#include "platform/services/app_services.h"

namespace corv {

class Component;
class Global;
class Node;
class Scene;

PlatformKind platform_of(Scene& scene);

// "True" or "False", as the debug lines write a flag.
const char* bool_text(bool value);

// The first component of `node` whose registered class is `class_name` (nullptr when none or no node).
Component* component_named(const Node* node, std::string_view class_name);

// Calls a public handler of a component that another subsystem provides. A missing component or
// handler is written as a warning naming both, and the call is skipped.
bool call_entry(Scene& scene, Component* target, std::string_view target_name, std::string_view handler,
                const HandlerArg& arg = {});
// The same on the first component of `node` that has the handler.
bool call_entry_on_node(Scene& scene, Node* node, std::string_view handler, const HandlerArg& arg = {});

// Opens an address: in the web build the platform has the host page open it in a new tab, elsewhere
// the system browser opens it. An empty address is logged and skipped.
void open_address(Scene& scene, const std::string& url, std::string_view what);

// 90 % of x and y, z unchanged: the shrink of a pressed control.
Vec3 pressed_scale(Vec3 scale);

// Marks the clue numbers of a comma-separated list as seen, saving after each. Pieces are trimmed;
// an empty, non-numeric or out-of-range piece is skipped with an error line naming `owner`.
// Returns how many clues were marked.
int mark_seen_list(Global& global, const Node& owner, std::string_view field, const std::string& list);

}  // namespace corv
