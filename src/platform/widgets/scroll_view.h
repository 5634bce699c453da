#pragma once
// A horizontal scroll view. Its viewport is a rectangle centred on its node; the content node
// (usually a child) has its left edge at its origin and is `content_width` wide. Value 0 shows the
// content's left end, 1 its right end. Needs a BoxCollider on its node covering the viewport: a press
// on it, or on any collider in its subtree inside the viewport, starts a drag. After release the
// content glides on (inertia) and slows down; at the ends it stops (or springs back when elastic).
// A linked ScrollBar follows the value and sets it.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/scene/component.h"

namespace corv {

class ScrollBar;

class ScrollView : public Component {
 public:
  ScrollView() = default;
  // Copies keep the settings, not the motion or callbacks.
  ScrollView(const ScrollView& o)
      : Component(o), content(o.content), viewport(o.viewport), content_width(o.content_width), inertia(o.inertia),
        deceleration_rate(o.deceleration_rate), elastic(o.elastic), elasticity(o.elasticity),
        drag_threshold(o.drag_threshold), scrollbar(o.scrollbar) {}

  Node* content = nullptr;
  Vec2 viewport{400, 200};         // in this node's local units
  float content_width = 400;       // in the content's parent's units, before the content's own scale
  bool inertia = true;
  float deceleration_rate = 0.135f;  // part of the velocity left after one second
  bool elastic = false;            // false: clamped at the ends
  float elasticity = 0.1f;         // seconds to spring back when elastic
  float drag_threshold = 10;       // pointer travel (world units) after which a release is not a click
  ScrollBar* scrollbar = nullptr;

  float value() const;
  void set_value(float v);          // clamps to 0..1; keeps any inertia
  float velocity() const { return velocity_; }  // content units per second, positive: towards value 1
  void stop_movement() { velocity_ = 0; }
  bool dragging() const { return dragging_; }
  // True from the moment the current (or last) drag travelled beyond drag_threshold until the next press.
  bool drag_moved() const { return moved_; }
  // Returns an id for remove_on_change.
  int add_on_change(std::function<void(float)> fn);
  void remove_on_change(int id);

  void on_start() override;
  void on_update() override;
  // Not dragged, not gliding, not springing back.
  bool at_rest() const override;
  void on_disable() override;
  void on_destroy() override;

 private:
  struct Frame {
    float left = 0;   // viewport's left edge, content parent's space
    float width = 0;  // viewport width, content parent's space
    float range = 0;  // how far the content can scroll
    Affine2 to_parent;  // world to content parent's space
  };
  bool frame(Frame& out) const;
  float offset(const Frame& f) const;  // how far the content is scrolled now
  void apply(const Frame& f, float off);
  void notify();
  bool press_starts_drag(const Frame& f) const;

  bool dragging_ = false, moved_ = false;
  float velocity_ = 0;
  float drag_start_offset_ = 0, drag_start_pointer_ = 0;
  Vec2 press_world_{};
  float last_value_ = -1;
  bool syncing_ = false;
  int bar_listener_ = 0;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
  std::vector<std::pair<int, std::function<void(float)>>> on_change_;
  int next_id_ = 1;
};

}  // namespace corv
