#pragma once
// A rectangular sprite mask. Drawables in the mask node's subtree whose sort order lies in
// (back_sort, front_sort] are clipped to the mask's world rectangle; the rest draw unclipped.
// Clipping affects drawing only, not hit testing.
#include <vector>

#include "platform/scene/component.h"

namespace corv {

class SpriteMask : public Component {
 public:
  Vec2 size{100, 100};
  Vec2 offset{0, 0};
  int front_sort = 0;
  int back_sort = -1;

  bool masks_sort_order(int sort_order) const { return sort_order > back_sort && sort_order <= front_sort; }
  // The mask's rectangle in world space (bounding box of its transformed corners).
  Rect world_rect() const;

  void on_enable() override;
  void on_disable() override;
};

// The masks that are live in a scene (kept by the masks themselves, so drawing finds them cheaply).
struct LiveMasks {
  std::vector<const SpriteMask*> masks;
};

// Intersection of two rectangles; an empty rectangle (w or h of 0) when they do not meet.
Rect intersect(const Rect& a, const Rect& b);

// Sets DrawItem::clip for every item covered by a live mask (intersected with any clip it has).
void apply_masks(DrawList& list, const LiveMasks& live);

}  // namespace corv
