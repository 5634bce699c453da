/*
 * Derives the scroll position from the content's local x on each use, measured against the
 * viewport in the content parent's space. on_update turns the pointer and the velocity into a new
 * offset, apply moves the content, and notify tells the scroll bar and the callbacks when the
 * value differs. The bar's listener comes back through set_value, and `syncing_` keeps the two
 * from answering each other without end.
 */
#include "platform/widgets/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/collision.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/widgets/scroll_bar.h"

namespace corv {

namespace {

bool in_subtree(const Node& n, const Node& root) {
  for (const Node* p = &n; p; p = p->parent())
    if (p == &root) return true;
  return false;
}

// Pull of a drag beyond an end: grows ever slower, never past the viewport's width.
float rubber(float overshoot, float view) {
  if (view <= 0) return 0;
  // With a view of 400, an overshoot of 100 pulls the content about 48, and one of 1000 about 232.
  return (1 - 1 / (std::fabs(overshoot) * 0.55f / view + 1)) * view * (overshoot < 0 ? -1.0f : 1.0f);
}

}  // namespace

bool ScrollView::frame(Frame& out) const {
  if (!content || content->destroyed()) return false;
  Affine2 to_parent;  // identity for a content at the root
  if (const Node* p = content->parent(); p && !p->world_matrix().inverse(to_parent)) return false;
  const Affine2 view = node().world_matrix();
  const float l = to_parent.apply(view.apply({-viewport.x / 2, 0})).x;
  const float r = to_parent.apply(view.apply({viewport.x / 2, 0})).x;
  out.left = std::min(l, r);
  out.width = std::fabs(r - l);
  // Content 1000 wide at scale 1 in a viewport of 400 gives a range of 600; content that fits
  // gives 0, which value() checks before dividing.
  out.range = std::max(0.0f, content_width * content->local_scale.x - out.width);
  out.to_parent = to_parent;
  return true;
}

float ScrollView::offset(const Frame& f) const { return f.left - content->local_position.x; }

void ScrollView::apply(const Frame& f, float off) {
  content->local_position.x = f.left - off;
  notify();
}

float ScrollView::value() const {
  Frame f;
  if (!frame(f) || f.range <= 0) return 0;
  return std::clamp(offset(f) / f.range, 0.0f, 1.0f);
}

void ScrollView::set_value(float v) {
  Frame f;
  if (!frame(f)) return;
  apply(f, std::clamp(v, 0.0f, 1.0f) * f.range);
}

int ScrollView::add_on_change(std::function<void(float)> fn) {
  on_change_.emplace_back(next_id_, std::move(fn));
  return next_id_++;
}

void ScrollView::remove_on_change(int id) {
  std::erase_if(on_change_, [id](const auto& e) { return e.first == id; });
}

void ScrollView::notify() {
  const float v = value();
  // The value is clamped, so pulling further past an end reports nothing new.
  if (v == last_value_) return;
  last_value_ = v;
  if (scrollbar && !syncing_) {
    syncing_ = true;
    scrollbar->set_value(v);
    syncing_ = false;
  }
  // Iterating over a copy lets a callback add or remove listeners; one removed during the round is
  // still called in it.
  const auto fns = on_change_;
  for (const auto& [id, fn] : fns) fn(v);
}

void ScrollView::on_start() {
  if (!scrollbar) return;
  // The bar can outlive this view, so its listener tests this token before it touches `this`.
  std::weak_ptr<char> alive = alive_;
  bar_listener_ = scrollbar->add_on_change([this, alive](float v) {
    if (alive.expired() || syncing_) return;
    syncing_ = true;
    set_value(v);
    syncing_ = false;
  });
  scrollbar->set_value_silently(value());
  last_value_ = value();
}

void ScrollView::on_disable() {
  dragging_ = false;
  velocity_ = 0;
}

void ScrollView::on_destroy() {
  // Listener ids start at 1, so 0 means that none was registered.
  if (scrollbar && !scrollbar->destroyed() && bar_listener_) scrollbar->remove_on_change(bar_listener_);
  bar_listener_ = 0;
}

bool ScrollView::press_starts_drag(const Frame&) const {
  const BoxCollider* hit = scene().pressed_collider();
  if (!hit || !in_subtree(hit->node(), node())) return false;
  Affine2 inv;
  if (!node().world_matrix().inverse(inv)) return false;
  const Vec2 p = inv.apply(scene().pointer().world);
  return std::fabs(p.x) <= viewport.x / 2 && std::fabs(p.y) <= viewport.y / 2;
}

bool ScrollView::at_rest() const {
  Frame f;
  if (!frame(f)) return true;
  const float off = offset(f);
  return !dragging_ && velocity_ == 0 && off >= 0 && off <= f.range;
}

void ScrollView::on_update() {
  Frame f;
  if (!frame(f)) return;
  const PointerState& p = scene().pointer();
  const float dt = static_cast<float>(scene().delta_time());
  const float pointer_x = f.to_parent.apply(p.world).x;
  float off = offset(f);
  const float before = off;

  if (p.pressed) {
    moved_ = false;
    if (press_starts_drag(f)) {
      dragging_ = true;
      velocity_ = 0;
      drag_start_offset_ = off;
      drag_start_pointer_ = pointer_x;
      press_world_ = p.world;
    }
  }
  // Checked after the press, so a press already released within the same frame does not leave a
  // drag running.
  if (dragging_ && !p.held) dragging_ = false;

  if (dragging_) {
    const Vec2 travel = p.world - press_world_;
    if (std::hypot(travel.x, travel.y) > drag_threshold) moved_ = true;
    // The content follows the pointer: from offset 100, moving 30 to the right gives 70.
    const float raw = drag_start_offset_ - (pointer_x - drag_start_pointer_);
    if (!elastic) off = std::clamp(raw, 0.0f, f.range);
    else if (raw < 0) off = rubber(raw, f.width);
    else if (raw > f.range) off = f.range + rubber(raw - f.range, f.width);
    else off = raw;
    // Blends in a share of the latest speed, 20 percent at a dt of 0.02, so one jerky frame does
    // not decide the glide.
    if (dt > 0) velocity_ = lerp(velocity_, (off - before) / dt, std::min(1.0f, dt * 10));
  } else if (dt > 0) {
    if (inertia && velocity_ != 0) {
      off += velocity_ * dt;
      // The power of dt makes the slowdown independent of the frame rate: at 0.135, half a second
      // leaves about 37 percent.
      velocity_ *= std::pow(std::clamp(deceleration_rate, 0.0f, 1.0f), dt);
      if (std::fabs(velocity_) < 1) velocity_ = 0;
    } else {
      velocity_ = 0;
    }
    const float bound = std::clamp(off, 0.0f, f.range);
    if (off != bound) {
      if (elastic && elasticity > 0) {
        velocity_ = 0;
        // With an elasticity of 0.1 and a dt of 0.02, a fifth of the gap closes per frame; the cap
        // at 1 keeps a long frame from overshooting the bound.
        off += (bound - off) * std::min(1.0f, dt / elasticity);
        if (std::fabs(off - bound) < 0.01f) off = bound;
      } else {
        off = bound;
        velocity_ = 0;
      }
    }
  }
  if (off != before) apply(f, off);
  else notify();  // the content may have been moved by other code
}

}  // namespace corv
