#pragma once
// A horizontal scroll bar: a value 0..1 (left to right), an optional handle node moved along the
// track, dragging on the bar's own collider, and on-change callbacks. A ScrollView links to it both ways.
#include <functional>
#include <utility>
#include <vector>

#include "platform/scene/component.h"

namespace corv {

class ComponentRegistry;

class ScrollBar : public Component {
 public:
  ScrollBar() = default;
  // Copies keep the settings, not the callbacks added from code.
  ScrollBar(const ScrollBar& o)
      : Component(o), handle(o.handle), track_width(o.track_width), handle_size(o.handle_size), value_(o.value_) {}

  Node* handle = nullptr;     // moved along the track (local x of the handle in the bar's space)
  float track_width = 200;    // length of the track in the bar node's local units
  float handle_size = 0.2f;   // 0..1 of the track the handle covers

  float value() const { return value_; }
  // Clamps to 0..1; on a change moves the handle and runs the callbacks.
  void set_value(float v);
  // Sets the value without running the callbacks.
  void set_value_silently(float v);
  // Returns an id for remove_on_change.
  int add_on_change(std::function<void(float)> fn);
  void remove_on_change(int id);

  void on_enable() override { place_handle(); }
  void on_drag(const PointerEvent& ev) override;

 private:
  friend void register_widget_components(ComponentRegistry&);
  float value_ = 0;
  void place_handle();
  std::vector<std::pair<int, std::function<void(float)>>> on_change_;
  int next_id_ = 1;
};

}  // namespace corv
