#pragma once
// Box colliders: hit testing for the pointer, point queries and overlap events.
#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace corv {

class BoxCollider : public Component {
 public:
  BoxCollider() { collider_ = true; }
  Vec2 size{1, 1};       // in the node's local units
  Vec2 offset{0, 0};
  bool overlap_only = false;  // a trigger: reports overlaps, never blocks
  bool moving = false;        // overlap events are found between moving colliders and all others

  // The box in world space: the four corners transformed, as their bounding rectangle.
  Rect world_bounds() const;
  // Exact test against the (possibly rotated) box.
  bool contains_world_point(Vec2 world) const;
};

// The first live collider on the node or, failing that, under its active children (where a tap on
// the node lands).
BoxCollider* live_collider_in(const Node& node);

}  // namespace corv
