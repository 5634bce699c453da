/*
 * Copies a node's local transform and draw order into its component at first start, and registers
 * the component's settable fields by name.
 */
#include "platform/scene/property.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"

namespace corv {

void Property::on_start() {
  const Node& n = node();
  scale = n.local_scale;
  position = n.local_position;
  rotation = n.local_rotation;
  // One live renderer is enough to decide: the sort order belongs to the node, so further
  // renderers would give the same value.
  for (const auto& c : n.components())
    if (c->renders() && !c->destroyed()) {
      sort_order = n.sort_order;
      break;
    }
}

void register_property(ComponentRegistry& registry) {
  registry.add<Property>("Property")
      .field("val", &Property::val)
      .field("pro", &Property::pro)
      .field("pos", &Property::pos)
      .field("row", &Property::row)
      .field("col", &Property::col)
      .field("have_box", &Property::have_box)
      .field("id", &Property::id)
      .field("clip_mc", &Property::clip_mc);
}

}  // namespace corv
