/*
 * Lets the room controls reach other components by name and shares a few small helpers. The
 * lookups walk a node's components in order and pass over destroyed ones. A failed call by name
 * ends in a warning and false rather than an exception, so the game goes on when a part is absent.
 * The clue list function changes the shared game state and saves it.
 */
#include "exploration/room_calls.h"

#include <algorithm>
#include <string>

#include "core/Global.h"
#include "platform/content/content_error.h"
#include "platform/scene/component.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace corv {

// Without app services the answer is desktop, so callers need no null test of their own.
PlatformKind platform_of(Scene& scene) {
  return scene.services().app ? scene.services().app->platform() : PlatformKind::desktop;
}

const char* bool_text(bool value) { return value ? "True" : "False"; }

// The pointer is borrowed from the node's component list; the caller must not delete it or keep it
// beyond the component's life.
Component* component_named(const Node* node, std::string_view class_name) {
  if (!node) return nullptr;
  for (const auto& c : node->components())
    if (!c->destroyed() && c->class_info() && c->class_info()->name == class_name) return c.get();
  return nullptr;
}

bool call_entry(Scene& scene, Component* target, std::string_view target_name, std::string_view handler,
                const HandlerArg& arg) {
  // A null target and a handler call that returns false both end at the warning; target_name is
  // used only for the null target.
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
  // Reached only when no live component has the handler. If one is found, its own result is
  // returned, even when false, and later components are not tried.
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

// The factor applies to the scale passed in: 1 becomes 0.9, and a second call on that gives 0.81.
// Pass the resting scale, not one already shrunk.
Vec3 pressed_scale(Vec3 scale) { return {scale.x * 0.9f, scale.y * 0.9f, scale.z}; }

namespace {

// The result points into the caller's text, which must outlive it.
std::string_view trimmed(std::string_view text) {
  const auto space = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

int mark_seen_list(Global& global, const Node& owner, std::string_view field, const std::string& list) {
  // Without this return, the loop would see one empty piece and log an error for a list that is
  // merely unset.
  if (list.empty()) return 0;
  Global::Shared& s = global.S();
  Scene& scene = global.scene();
  int marked = 0;
  std::size_t start = 0;
  // The test includes the end position so that a last empty piece is seen. "3, 7" has size 4: the
  // pieces are "3" and "7", then start becomes 5 and the loop ends. "3," gives "3" and an empty
  // piece, which is reported.
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    const std::string_view piece = trimmed(std::string_view(list).substr(start, end - start));
    start = end + 1;
    int k = -1;
    try {
      k = parse_int(piece, "clue number");
    } catch (const content_error&) {
      k = -1;
    }
    // The size is made signed before 1 is taken off, so an empty seen_arr gives -1 and refuses
    // every number instead of wrapping round.
    const long long last = std::min<long long>(104, static_cast<long long>(s.seen_arr.size()) - 1);
    if (k < 0 || k > last) {
      scene.log().error("content error on \"" + owner.path() + "\" " + std::string(field) + ": \"" +
                        std::string(piece) + "\" is not a clue number 0.." + std::to_string(last) + "; skipped");
      continue;
    }
    s.seen_arr[static_cast<std::size_t>(k)] = true;
    global.SaveGame();
    // Counts accepted pieces, including a clue that was already seen or is listed twice.
    ++marked;
  }
  return marked;
}

}  // namespace corv
