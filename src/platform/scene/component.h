#pragma once
// Base class of everything attached to a node: lifecycle hooks, pointer and overlap events,
// delayed calls and background tasks owned by the component.
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/math.h"
#include "platform/scene/handler.h"
#include "platform/scene/task.h"
#include "platform/services/draw_list.h"

namespace corv {

class Node;
class Scene;
class BoxCollider;
struct ClassInfo;

struct PointerEvent {
  Vec2 world;         // pointer position in world space
  Vec2 screen;        // pointer position in window pixels
  Vec2 world_delta;   // movement since the previous frame (drag)
};

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component& operator=(const Component&) = delete;

  Node& node() const { return *node_; }
  Scene& scene() const;
  const ClassInfo* class_info() const { return class_info_; }
  std::string class_name() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  bool active_and_enabled() const;
  bool destroyed() const { return destroyed_; }

  // Lifecycle, in engine order: created (once, when the node is first active), enabled (each time
  // it becomes active and enabled), started (once, before its first update), update (every frame),
  // disabled, destroyed (only if it was created).
  virtual void on_create() {}
  virtual void on_enable() {}
  virtual void on_start() {}
  virtual void on_update() { no_update_ = true; }  // not overridden: the engine stops calling it
  // For a component that updates: true when its update, with no input and no change of the game's
  // state, changes nothing (it reacts to the pointer or to state only, or its motion has ended). The
  // loop of a window sleeps only while every updating component is at rest.
  virtual bool at_rest() const { return false; }
  virtual void on_disable() {}
  virtual void on_destroy() {}

  // Pointer events on the node's collider. A release goes to the component that was pressed.
  virtual void on_pointer_down(const PointerEvent&) {}
  virtual void on_pointer_up(const PointerEvent&) {}
  virtual void on_drag(const PointerEvent&) {}
  // True for something the player drags onto a target (an item): with the keys it is chosen first,
  // then dragged onto the target chosen next.
  virtual bool dragged_onto_targets() const { return false; }
  virtual void on_pointer_enter(const PointerEvent&) {}
  virtual void on_pointer_exit(const PointerEvent&) {}

  // Overlap of this node's collider with another (at least one of the two moving).
  virtual void on_overlap_begin(BoxCollider&) {}
  virtual void on_overlap_end(BoxCollider&) {}

  // Delayed calls of the component's own handlers (registered by name for its class), or of any
  // callable under a key. They survive deactivation and are dropped when the component is destroyed.
  void invoke(std::string_view handler, double delay);
  void invoke_repeating(std::string_view handler, double delay, double interval);
  void invoke_fn(std::string key, std::function<void()> fn, double delay, double interval = -1);
  void cancel_invoke(std::string_view key);
  void cancel_invoke();
  bool is_invoking(std::string_view key) const;

  // Starts a background task: it runs now until its first wait and resumes on the main loop.
  void start_task(Task task);
  void stop_tasks();

  // Calls a public handler registered for this component's class; false when there is none.
  bool call_handler(std::string_view name, const HandlerArg& arg = {});

  // Drawable components append their items (node, transform, sort order and tree index are filled in
  // by the engine) when `renders_` is set.
  bool renders() const { return renders_; }
  virtual void emit_draw(DrawItems&) const {}

 protected:
  Component(const Component& other)
      : renders_(other.renders_), enabled_(other.enabled_), collider_(other.collider_) {}
  bool renders_ = false;  // set by drawable components

 private:
  friend class Node;
  friend class Scene;
  friend class BoxCollider;
  Node* node_ = nullptr;
  const ClassInfo* class_info_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool live_enabled_ = false;  // on_enable ran and on_disable has not
  bool destroyed_ = false;
  bool start_queued_ = false;
  bool collider_ = false;  // a BoxCollider (saves a dynamic_cast in the per-frame walks)
  bool no_update_ = false;  // its on_update is the empty one
};

}  // namespace corv
