#pragma once
// A UI image: a sprite (or a plain rectangle without one) stretched to a given size, with a
// horizontal fill amount from the left edge for progress bars.
#include "platform/content/assets.h"
#include "platform/scene/component.h"

namespace corv {

class UiImage : public Component {
 public:
  UiImage() { renders_ = true; }
  SpriteRef sprite;
  Color color;
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};  // 0..1 from the lower-left corner of the rectangle
  float fill_amount = 1;   // 0..1 of the width shown, from the left; the image is cut, not squashed

  Rect full_rect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
  void emit_draw(DrawItems& out) const override;
};

}  // namespace corv
