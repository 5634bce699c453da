#pragma once
// Draws a sprite asset on its node: tint, optional size override, mirroring. Swap the sprite at
// run time by assigning `sprite`.
#include "platform/content/assets.h"
#include "platform/scene/component.h"

namespace corv {

class SpriteRenderer : public Component {
 public:
  SpriteRenderer() { renders_ = true; }
  SpriteRef sprite;
  Color color;
  Vec2 size{0, 0};  // when both are > 0, the sprite is stretched to this size around its pivot
  bool flip_x = false;
  bool flip_y = false;

  // The drawn rectangle in the node's local space (empty without a sprite).
  Rect local_rect() const;
  void emit_draw(DrawItems& out) const override;
};

}  // namespace corv
