/*
 * Clips finished draw items to the masks above them. Masks add themselves to the scene's LiveMasks
 * when enabled and leave when disabled; apply_masks then walks from each item's node up through
 * its parents, so a mask on the item's own node counts too.
 */
#include "platform/widgets/sprite_mask.h"

#include <algorithm>

#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace corv {

Rect SpriteMask::world_rect() const {
  return transformed_bounds(node().world_matrix(), {offset.x - size.x / 2, offset.y - size.y / 2, size.x, size.y});
}

Rect intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  // Rectangles that merely touch count as not meeting.
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

void SpriteMask::on_enable() { scene().store<LiveMasks>().masks.push_back(this); }

void SpriteMask::on_disable() { std::erase(scene().store<LiveMasks>().masks, this); }

void apply_masks(DrawList& list, const LiveMasks& live) {
  if (live.masks.empty()) return;
  // Items of one node are usually adjacent in draw order: keep the last node's ancestor masks.
  const Node* cached_node = nullptr;
  std::vector<const SpriteMask*> masks;
  for (DrawItem& item : list.items) {
    if (!item.node) continue;
    if (item.node != cached_node) {
      cached_node = item.node;
      masks.clear();
      for (const Node* n = item.node; n; n = n->parent())
        for (const SpriteMask* m : live.masks)
          if (&m->node() == n) masks.push_back(m);
    }
    for (const SpriteMask* m : masks) {
      if (!m->masks_sort_order(item.sort_order)) continue;
      const Rect r = m->world_rect();
      // Nested masks narrow each other: {0, 0, 100, 100} with {50, 50, 100, 100} leaves {50, 50,
      // 50, 50}.
      item.clip = item.clip ? intersect(*item.clip, r) : r;
    }
  }
}

}  // namespace corv
