#include "exploration/room_calls.h"

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace corv {

PlatformKind platform_of(Scene& scene) {
  return scene.services().app ? scene.services().app->platform() : PlatformKind::desktop;
}

const char* bool_text(bool value) { return value ? "True" : "False"; }

bool call_entry(Scene& scene, Component* target, std::string_view target_name, std::string_view handler,
                const HandlerArg& arg) {
  if (target && target->call_handler(handler, arg)) return true;
  scene.log().warning(std::string(target ? target->class_name() : std::string(target_name)) +
                      (target ? " has no handler " : " is not in the scene; skipped ") + std::string(handler));
  return false;
}

bool call_entry_on_node(Scene& scene, Node* node, std::string_view handler, const HandlerArg& arg) {
  if (node)
    for (const auto& c : node->components())
      if (!c->destroyed() && c->class_info() && c->class_info()->find_handler(handler))
        return c->call_handler(handler, arg);
  scene.log().warning("no component on \"" + (node ? node->path() : std::string("?")) + "\" has the handler " +
                      std::string(handler));
  return false;
}

void open_address(Scene& scene, const std::string& url, std::string_view what) {
  if (url.empty()) {
    scene.log().warning("no address is set for " + std::string(what));
    return;
  }
  if (AppServices* app = scene.services().app) app->open_url(url);
}

Vec3 pressed_scale(Vec3 scale) { return {scale.x * 0.9f, scale.y * 0.9f, scale.z}; }

}  // namespace corv
