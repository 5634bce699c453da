/*
 * Draws a sprite, or a plain rectangle without one, cut to its fill amount.
 */
#include "platform/widgets/ui_image.h"

#include <algorithm>

namespace corv {

void UiImage::emit_draw(DrawItems& out) const {
  const float fill = std::clamp(fill_amount, 0.0f, 1.0f);
  if (fill <= 0) return;
  DrawItem& item = out.emplace_back();
  item.kind = sprite ? DrawItem::Kind::sprite : DrawItem::Kind::rect;
  item.local = full_rect();
  item.local.w *= fill;
  item.color = color;
  if (sprite) {
    item.image = sprite.name();
    // Cropping the source like the box avoids squeezing the picture.
    item.source = {0, 0, fill, 1};
  }
}

}  // namespace corv
