#pragma once
// A solid rectangle centred on its node: the simplest drawable, used for backdrops and fixtures.
#include "platform/scene/component.h"

namespace corv {

class RectShape : public Component {
 public:
  RectShape() { renders_ = true; }
  Vec2 size{100, 100};
  Color fill{1, 1, 1, 1};
  void emit_draw(DrawItems& out) const override {
    DrawItem& item = out.emplace_back();
    item.kind = DrawItem::Kind::rect;
    item.local = {-size.x / 2, -size.y / 2, size.x, size.y};
    item.color = fill;
  }
};

}  // namespace corv
