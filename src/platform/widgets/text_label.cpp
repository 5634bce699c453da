/*
 * Emits one text item whose box is centred on the node's origin, or nothing when the text is
 * empty.
 */
#include "platform/widgets/text_label.h"

namespace corv {

void TextLabel::emit_draw(DrawItems& out) const {
  if (text.empty()) return;
  DrawItem& item = out.emplace_back();
  item.kind = DrawItem::Kind::text;
  item.local = {-size.x / 2, -size.y / 2, size.x, size.y};
  item.color = color;
  item.text = text;
  item.font = font.path;
  item.font_size = font_size;
  item.align = align;
}

}  // namespace corv
