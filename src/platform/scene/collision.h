#pragma once
// Box colliders: hit testing for the pointer, point queries and overlap events.
#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace corv {

class ComponentRegistry;

class BoxCollider : public Component {
 public:
  BoxCollider() { collider_ = true; }
  // A copy is not yet live, so not yet counted.
  BoxCollider(const BoxCollider& other)
      : Component(other), size(other.size), offset(other.offset), overlap_only(other.overlap_only),
        moving_(other.moving_) {}
  Vec2 size{1, 1};       // in the node's local units
  Vec2 offset{0, 0};
  bool overlap_only = false;  // a trigger: reports overlaps, never blocks

  // Overlap events are found between moving colliders and all others; the scene counts the live
  // moving ones and skips the overlap pass when there are none.
  bool moving() const { return moving_; }
  void set_moving(bool moving);

  // The box in world space: the four corners transformed, as their bounding rectangle.
  Rect world_bounds() const;
  // Exact test against the (possibly rotated) box.
  bool contains_world_point(Vec2 world) const;
  // The same, given its node's world matrix.
  bool contains_world_point(Vec2 world, const Affine2& node_world) const;

 private:
  friend class Scene;
  friend void register_engine_components(ComponentRegistry& registry);
  bool moving_ = false;
  bool counted_ = false;  // in the scene's count of live moving colliders
};

// The first live collider on the node or, failing that, under its active children (where a tap on
// the node lands).
BoxCollider* live_collider_in(const Node& node);

}  // namespace corv
