#pragma once
// A text in a box centred on its node, with font, size, colour and horizontal alignment.
#include <string>

#include "platform/content/assets.h"
#include "platform/content/field_traits.h"
#include "platform/scene/component.h"

namespace corv {

CORV_ENUM_NAMES(TextAlign, {"left", TextAlign::left}, {"center", TextAlign::center}, {"right", TextAlign::right})

class TextLabel : public Component {
 public:
  TextLabel() { renders_ = true; }
  std::string text;
  FontRef font;              // empty path: the default font
  float font_size = 32;      // reference pixels
  Color color;
  TextAlign align = TextAlign::center;
  Vec2 size{200, 50};        // width and height of the text box

  void emit_draw(DrawItems& out) const override;
};

}  // namespace corv
