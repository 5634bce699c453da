/*
 * Fills the component registry with classes scene files can use, tying each field name to a member
 * pointer and each handler name to a method. Properties and widgets are added to the same registry
 * by their own functions.
 */
#include "platform/scene/engine_components.h"

#include "platform/content/field_traits.h"
#include "platform/scene/collision.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/property.h"
#include "platform/widgets/active_toggle.h"
#include "platform/widgets/shapes.h"
#include "platform/widgets/widget_components.h"

namespace corv {

void register_engine_components(ComponentRegistry& registry) {
  // The string is the registered name and may differ from the member, as "moving" does from
  // moving_.
  registry.add<BoxCollider>("BoxCollider")
      .field("size", &BoxCollider::size)
      .field("offset", &BoxCollider::offset)
      .field("overlap_only", &BoxCollider::overlap_only)
      .field("moving", &BoxCollider::moving_);
  registry.add<RectShape>("RectShape").field("size", &RectShape::size).field("fill", &RectShape::fill);
  registry.add<ActiveToggle>("ActiveToggle")
      .field("target", &ActiveToggle::target)
      .handler("toggle", &ActiveToggle::toggle)
      .handler("set_shown", &ActiveToggle::set_shown);
  register_property(registry);
  register_widget_components(registry);
}

}  // namespace corv
