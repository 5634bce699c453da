/*
 * Both operations first resolve the target, throwing a content error when it is null or destroyed,
 * so the flag is only touched on a live node.
 */
#include "platform/widgets/active_toggle.h"

#include "platform/content/content_error.h"
#include "platform/scene/node.h"

namespace corv {

namespace {

Node& target_of(ActiveToggle& t) {
  if (!t.target || t.target->destroyed()) throw content_error("ActiveToggle on \"" + t.node().path() + "\" has no target");
  return *t.target;
}

}  // namespace

void ActiveToggle::toggle() {
  Node& n = target_of(*this);
  n.set_active(!n.active_self());
}

void ActiveToggle::set_shown(bool shown) { target_of(*this).set_active(shown); }

}  // namespace corv
