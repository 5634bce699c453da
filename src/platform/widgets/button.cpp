/*
 * Turns a pointer press and release into a click, then runs the bindings and after them the code
 * listeners. The press arms the button, and the release disarms it and clicks only if the pointer
 * is still over this node and no scroll view was dragged.
 */
#include "platform/widgets/button.h"

#include "platform/scene/collision.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/widgets/scroll_view.h"

namespace corv {

namespace {

// A release that ends a drag of an enclosing scroll view is a scroll, not a click.
bool scrolled_by_ancestor(const Node& n) {
  // Starts at the button's own node, so a ScrollView beside the button counts as well.
  for (const Node* p = &n; p; p = p->parent())
    if (const auto* sv = p->get_component<ScrollView>(); sv && sv->drag_moved()) return true;
  return false;
}

}  // namespace

void Button::on_pointer_down(const PointerEvent&) { pressed_ = interactable; }

void Button::on_pointer_up(const PointerEvent&) {
  const bool was_pressed = pressed_;
  // Cleared before the checks, so a refused release cannot leave the button armed for a later one.
  pressed_ = false;
  if (!was_pressed || !interactable) return;
  const BoxCollider* over = scene().hovered_collider();
  if (!over || &over->node() != &node()) return;
  if (scrolled_by_ancestor(node())) return;
  click();
}

void Button::click() {
  const auto current = bindings;  // a handler may change the bindings
  for (std::size_t i = 0; i < current.size(); ++i) call_binding(i, current[i]);
  // Copied after the bindings ran: a listener added by a binding's handler runs in this click, one
  // added by a listener waits for the next.
  const auto fns = listeners_;
  for (const auto& fn : fns) scene().guarded(this, "button listener", fn);
}

void Button::call_binding(std::size_t index, const ButtonBinding& b) {
  auto fail = [&](const std::string& why) {
    scene().log().error("Button on \"" + node().path() + "\" binding " + std::to_string(index) + ": " + why);
  };
  if (!b.target || b.target->destroyed()) return fail("no target object");
  Component* found = nullptr;
  const Handler* handler = nullptr;
  for (const auto& c : b.target->components()) {
    if (c->destroyed() || !c->class_info()) continue;
    if (!b.component.empty() && c->class_info()->name != b.component) continue;
    // A component without the handler does not end the search, so a later one of the same class
    // can still match.
    if ((handler = c->class_info()->find_handler(b.handler))) {
      found = c.get();
      break;
    }
  }
  if (!found) {
    const std::string on = b.component.empty() ? "any component" : b.component;
    return fail("no handler \"" + b.handler + "\" of " + on + " on \"" + b.target->path() + "\"");
  }
  scene().guarded(found, b.handler.c_str(), [&] { (*handler)(*found, b.argument); });
}

}  // namespace corv
