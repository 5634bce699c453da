/*
 * Keeps one message with the seconds it has left. The show calls fill it, step counts it down or
 * hides it on a press, and emit_draw turns what remains into a border, a back and a text, placed
 * by the same panel that step tests presses against.
 */
#include "platform/scene/notice.h"

#include <algorithm>

#include "platform/content/string_table.h"

namespace corv {

void Notice::show(std::string text) {
  text_ = std::move(text);
  remaining_ = kSeconds;
  lasting_ = false;
}

void Notice::show(const CodeText& text) { show(strings_ ? strings_->text(text.id, text.english) : text.english); }

void Notice::show_lasting(std::string text) {
  show(std::move(text));
  // Set after show, which clears it. With step skipping the count-down, remaining_ stays at
  // kSeconds and the notice keeps full opacity.
  lasting_ = true;
}

void Notice::step(double dt, const InputState& input, Vec2 world, Vec2 reference) {
  if (!shown() || lasting_) return;
  if (input.pressed && panel(reference).contains(world)) {
    hide();
    return;
  }
  remaining_ = std::max(0.0, remaining_ - dt);
}

Rect Notice::panel(Vec2 reference) {
  // On a 1280 by 720 canvas this gives {-460, -332, 920, 84}; on one 800 wide, w is 760.
  const float w = std::min(920.0f, reference.x - 40), h = 84;
  return {-w / 2, -reference.y / 2 + 28, w, h};
}

void Notice::emit_draw(DrawItems& out, Vec2 reference) const {
  if (!shown()) return;
  // Fades out over its last half second.
  const float alpha = static_cast<float>(std::min(1.0, remaining_ / 0.5));
  const Rect r = panel(reference);
  DrawItem border;
  border.kind = DrawItem::Kind::rect;
  border.local = {r.x - 3, r.y - 3, r.w + 6, r.h + 6};
  border.color = {0.85f, 0.72f, 0.45f, 0.9f * alpha};
  out.push_back(border);
  DrawItem back = border;
  back.local = r;
  back.color = {0.12f, 0.10f, 0.08f, 0.92f * alpha};
  out.push_back(back);
  DrawItem text;
  text.kind = DrawItem::Kind::text;
  text.local = {r.x + 24, r.y, r.w - 48, r.h};
  text.text = text_;
  text.font_size = 28;
  text.color = {0.96f, 0.91f, 0.80f, alpha};
  out.push_back(std::move(text));
}

}  // namespace corv
