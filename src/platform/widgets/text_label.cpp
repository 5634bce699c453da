/*
 * Emits one text item whose box is centred on the node's origin; an empty text emits nothing.
 */
#include "platform/widgets/text_label.h"

namespace corv {

void TextLabel::emit_draw(std::vector<DrawItem>& out) const {
  if (text.empty()) return;
  DrawItem item;
  item.kind = DrawItem::Kind::text;
  item.local = {-size.x / 2, -size.y / 2, size.x, size.y};
  item.color = color;
  item.text = text;
  item.font = font.path;
  item.font_size = font_size;
  item.align = align;
  out.push_back(std::move(item));
}

}  // namespace corv
