#pragma once
// The marks of what the player has in hand, in one look on any art: a bright band between two dark
// ones. A ring around what the keyboard's focus is on; corner marks around something selected (a
// board's piece, an item chosen for use). `SelectionMarks` draws the corner marks around its node's
// collider.
#include "platform/base/math.h"
#include "platform/scene/component.h"
#include "platform/services/draw_items.h"

namespace corv {

// Around `r`, in the space of the items (their transform is set by the caller); `pixel` is one
// reference pixel in that space.
void emit_focus_ring(DrawItems& out, Rect r, float pixel = 1);
void emit_corner_marks(DrawItems& out, Rect r, float pixel = 1);

class SelectionMarks : public Component {
 public:
  SelectionMarks() { renders_ = true; }
  void emit_draw(DrawItems& out) const override;
};

}  // namespace corv
