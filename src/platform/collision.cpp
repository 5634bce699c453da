/*
 * Gives a box collider's extent in the world and tests points against it. The bounds carry the
 * corners out to the world and so also cover empty space around a rotated box; the point test
 * brings the point into the node's space and follows the box itself.
 */
#include "platform/collision.h"

#include <algorithm>

#include "platform/node.h"

namespace corv {

Rect BoxCollider::world_bounds() const {
  const Affine2 m = node().world_matrix();
  const float hx = size.x / 2, hy = size.y / 2;
  const Vec2 corners[4] = {{offset.x - hx, offset.y - hy}, {offset.x + hx, offset.y - hy},
                           {offset.x + hx, offset.y + hy}, {offset.x - hx, offset.y + hy}};
  Vec2 lo = m.apply(corners[0]), hi = lo;
  for (const Vec2& c : corners) {
    const Vec2 p = m.apply(c);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool BoxCollider::contains_world_point(Vec2 world) const {
  Affine2 inv;
  // A node scaled to zero has no inverse and contains no point.
  if (!node().world_matrix().inverse(inv)) return false;
  const Vec2 p = inv.apply(world);
  return std::abs(p.x - offset.x) <= size.x / 2 && std::abs(p.y - offset.y) <= size.y / 2;
}

}  // namespace corv
