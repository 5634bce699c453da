/*
 * Answers where a box collider lies and whether a point hits it, working from its node's world
 * matrix, and finds the collider that stands for a node. A change of the moving flag is passed on
 * to the scene, which keeps a count.
 */
#include "platform/scene/collision.h"

#include <algorithm>

#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace corv {

Rect BoxCollider::world_bounds() const {
  return transformed_bounds(node().world_matrix(), {offset.x - size.x / 2, offset.y - size.y / 2, size.x, size.y});
}

void BoxCollider::set_moving(bool moving) {
  if (moving_ == moving) return;
  moving_ = moving;
  // Without a node there is no scene to tell yet, so only the flag is kept.
  if (node_) scene().count_moving(*this);
}

bool BoxCollider::contains_world_point(Vec2 world) const { return contains_world_point(world, node().world_matrix()); }

bool BoxCollider::contains_world_point(Vec2 world, const Affine2& node_world) const {
  Affine2 inv;
  // A matrix without an inverse, such as one with zero scale, can't be hit. Otherwise the point is
  // taken into local space, where the box is upright and its edges count as inside.
  if (!node_world.inverse(inv)) return false;
  const Vec2 p = inv.apply(world);
  return std::abs(p.x - offset.x) <= size.x / 2 && std::abs(p.y - offset.y) <= size.y / 2;
}

// Searches depth first in child order; an inactive or destroyed child hides its whole subtree.
BoxCollider* live_collider_in(const Node& node) {
  for (const auto& c : node.components())
    if (auto* box = dynamic_cast<BoxCollider*>(c.get()); box && box->active_and_enabled()) return box;
  for (const auto& ch : node.children())
    if (ch->active_self() && !ch->destroyed())
      if (BoxCollider* box = live_collider_in(*ch)) return box;
  return nullptr;
}

}  // namespace corv
