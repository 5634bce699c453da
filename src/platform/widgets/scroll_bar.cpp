/*
 * Keeps a clamped value and the handle's position in step. Dragging goes through set_value, which
 * places the handle first and then runs callbacks on a real change.
 */
#include "platform/widgets/scroll_bar.h"

#include <algorithm>

#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace corv {

void ScrollBar::set_value_silently(float v) {
  value_ = std::clamp(v, 0.0f, 1.0f);
  place_handle();
}

void ScrollBar::set_value(float v) {
  const float old = value_;
  set_value_silently(v);
  if (value_ == old) return;
  // Iterates over a copy, so a callback may add or remove listeners without breaking the loop.
  const auto fns = on_change_;
  for (const auto& [id, fn] : fns) fn(value_);
}

int ScrollBar::add_on_change(std::function<void(float)> fn) {
  on_change_.emplace_back(next_id_, std::move(fn));
  return next_id_++;
}

void ScrollBar::remove_on_change(int id) {
  std::erase_if(on_change_, [id](const auto& e) { return e.first == id; });
}

void ScrollBar::place_handle() {
  if (!handle) return;
  const float travel = track_width * (1 - std::clamp(handle_size, 0.0f, 1.0f));
  // Track 200 and handle size 0.2 give a travel of 160, so the handle runs from -80 to 80.
  handle->local_position.x = -travel / 2 + value_ * travel;
}

void ScrollBar::on_drag(const PointerEvent& ev) {
  Affine2 inv;
  if (!node().world_matrix().inverse(inv)) return;
  const float travel = track_width * (1 - std::clamp(handle_size, 0.0f, 1.0f));
  if (travel <= 0) return;
  set_value(value_ + inv.apply_vector(ev.world_delta).x / travel);
}

}  // namespace corv
