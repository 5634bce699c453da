/*
 * Makes BoxCollider, RectShape and ActiveToggle known to the registry by name, with the fields
 * scene files may set and the handlers callable by name, then passes the same registry on for
 * properties and widgets. The strings are what scene files must spell, so renaming one breaks
 * content that uses it.
 */
#include "platform/engine_components.h"

#include "platform/active_toggle.h"
#include "platform/collision.h"
#include "platform/field_traits.h"
#include "platform/component_registry.h"
#include "platform/property.h"
#include "platform/shapes.h"
#include "platform/widget_components.h"

namespace corv {

void register_engine_components(ComponentRegistry& registry) {
  registry.add<BoxCollider>("BoxCollider")
      .field("size", &BoxCollider::size)
      .field("offset", &BoxCollider::offset)
      .field("overlap_only", &BoxCollider::overlap_only)
      .field("moving", &BoxCollider::moving);
  registry.add<RectShape>("RectShape").field("size", &RectShape::size).field("fill", &RectShape::fill);
  registry.add<ActiveToggle>("ActiveToggle")
      .field("target", &ActiveToggle::target)
      .handler("toggle", &ActiveToggle::toggle)
      .handler("set_shown", &ActiveToggle::set_shown);
  register_property(registry);
  register_widget_components(registry);
}

}  // namespace corv
