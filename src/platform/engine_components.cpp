#include "platform/engine_components.h"

#include "platform/collision.h"
#include "platform/component_registry.h"
#include "platform/property.h"
#include "platform/shapes.h"

namespace corv {

void register_engine_components(ComponentRegistry& registry) {
  registry.add<BoxCollider>("BoxCollider")
      .field("size", &BoxCollider::size)
      .field("offset", &BoxCollider::offset)
      .field("overlap_only", &BoxCollider::overlap_only)
      .field("moving", &BoxCollider::moving);
  registry.add<RectShape>("RectShape").field("size", &RectShape::size).field("fill", &RectShape::fill);
  register_property(registry);
}

}  // namespace corv
