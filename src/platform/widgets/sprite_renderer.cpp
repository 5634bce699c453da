/*
 * Places a sprite's rectangle around its pivot and emits it as one draw item, or nothing when no
 * sprite is set.
 */
#include "platform/widgets/sprite_renderer.h"

namespace corv {

Rect SpriteRenderer::local_rect() const {
  if (!sprite) return {};
  Rect r = sprite.asset->local_rect();
  if (size.x > 0 && size.y > 0) {
    const Vec2 pivot = sprite.asset->pivot;
    r = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  }
  // Mirroring happens about the pivot (the node's origin).
  if (flip_x) r.x = -(r.x + r.w);
  // A rectangle spanning -20 to 80 comes to span -80 to 20.
  if (flip_y) r.y = -(r.y + r.h);
  return r;
}

void SpriteRenderer::emit_draw(DrawItems& out) const {
  if (!sprite) return;
  DrawItem& item = out.emplace_back();
  item.kind = DrawItem::Kind::sprite;
  item.local = local_rect();
  item.color = color;
  item.image = sprite.name();
  item.flip_x = flip_x;
  item.flip_y = flip_y;
}

}  // namespace corv
