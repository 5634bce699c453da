#pragma once
// The running scene: the node tree, the frame loop's phases, pointer routing, collisions, tweens,
// the scheduler of delayed calls and background tasks, and the per-handler catch of content errors.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/anim/tween.h"
#include "platform/base/log.h"
#include "platform/base/math.h"
#include "platform/scene/node.h"
#include "platform/scene/notice.h"
#include "platform/scene/scheduler.h"
#include "platform/services/cursor.h"
#include "platform/services/draw_list.h"
#include "platform/services/input.h"
#include "platform/services/renderer.h"
#include "platform/services/services.h"

namespace corv {

class BoxCollider;
class ComponentRegistry;

// The primary pointer as the game sees it this frame.
struct PointerState {
  Vec2 screen;
  Vec2 world;
  bool pressed = false;   // went down this frame
  bool held = false;      // is down now
  bool released = false;  // went up this frame
};

class Scene {
 public:
  explicit Scene(Services services, const ComponentRegistry* registry = nullptr);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Node& root() { return *root_; }
  const Node& root() const { return *root_; }
  Services& services() { return services_; }
  Log& log() { return *services_.log; }
  const ComponentRegistry* registry() const { return registry_; }
  TweenManager& tweens() { return tweens_; }
  std::mt19937& random() { return random_; }
  // Seeds the scene's random numbers and the tweens' (shakes), so a run repeats exactly.
  void seed(std::uint32_t seed) {
    random_.seed(seed);
    tweens_.seed(seed);
  }

  // Class-wide state of the game's component classes, one instance per scene (a fresh scene is a
  // fresh game): `scene.store<Global::Shared>()` is created with its start values on first use.
  template <class T>
  T& store() {
    auto& slot = stores_[typeid(T)];
    if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
    return *static_cast<T*>(slot.get());
  }

  double time() const { return time_; }
  double delta_time() const { return delta_; }
  std::uint64_t frame_count() const { return frame_; }

  // Runs the first activation of the tree (after loading); before it nothing is live.
  void start();
  bool started() const { return started_; }
  // One frame: components' first-live calls, pointer events, updates, tweens, overlaps,
  // delayed calls, web replies and ad events, tasks, then end-of-frame destruction.
  void step(double dt, const InputState& input);
  // True when the last step left nothing under way: no tween, particle, animation or other component
  // that moves on its own, no start, notice, web request or ad event waiting. Another step without
  // input then changes nothing until the next scheduled call (see next_due_in).
  bool at_rest() const;
  // Seconds of game time until the next delayed call, task wait or delayed destruction (infinity: none).
  double next_due_in() const;
  // Starts the live components that wait for their start (those a start made live, which would start
  // in the next frame), until none waits: a scene's start-up before it takes over a running game.
  void start_live_components();
  // What the frame draws, in draw order (sort order, then tree order).
  const DrawList& build_draw_list();

  // Nodes.
  std::unique_ptr<Node> make_node(std::string name);
  // A deep copy of `original` (components cloned), added as the last child of `parent`.
  Node& instantiate(const Node& original, Node& parent);
  // Destroys now (delay < 0) or after `delay` seconds (0: at the end of this frame).
  void destroy(Node& node, double delay = -1);
  void destroy(Component& component);

  // Input.
  const PointerState& pointer() const { return pointer_; }
  bool back_pressed() const { return back_pressed_; }
  CanvasScaler& scaler() { return scaler_; }
  Vec2 window_size() const;
  Vec2 screen_to_world(Vec2 screen) const;
  Vec2 world_to_screen(Vec2 world) const;
  BoxCollider* pressed_collider() const { return pressed_; }
  BoxCollider* hovered_collider() const { return hovered_; }
  // The pointer cursor image; passed on to the renderer.
  void set_cursor(const SpriteRef* image, Vec2 hot_spot, bool force_software = false);
  const CursorState& cursor() const { return cursor_; }

  // The top-most active, enabled collider at a world point, in draw order (nullptr when none). With the
  // setting "larger_targets", a target smaller than "min_target_points" on a phone takes the points
  // within that size round its centre (see target_sizes.h).
  BoxCollider* point_query(Vec2 world, bool include_overlap_only = true);
  // Every live (active, enabled) collider, in tree order.
  std::vector<BoxCollider*> live_colliders();
  // Live (active, enabled) colliders that are moving; the overlap pass is skipped while there are none.
  std::size_t moving_collider_count() const { return moving_colliders_; }

  // The message to the player drawn above the game (a content error shows one).
  Notice& notice() { return notice_; }

  // Runs one handler, catching content errors (and any other exception) and logging them.
  template <class F>
  void guarded(const Component* owner, const char* what, F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      report_handler_error(owner, what, e);
    }
  }
  void report_handler_error(const Component* owner, const char* what, const std::exception& e);

  // Delayed calls and background tasks (used through Component::invoke*, start_task and the awaitables).
  Scheduler& scheduler() { return scheduler_; }
  const Scheduler& scheduler() const { return scheduler_; }
  std::size_t task_count() const { return scheduler_.task_count(); }

 private:
  // Lifecycle plumbing: Node and Component call it when a component is attached, a node is shown,
  // hidden or moved, or a component is enabled or disabled.
  friend class Node;
  friend class Component;
  friend class BoxCollider;
  void on_attached(Component& c);
  void activate_subtree(Node& node);
  void deactivate_subtree(Node& node);
  void enable_component(Component& c);
  void disable_component(Component& c);

  struct DelayedDestroy {
    Node* node;
    double due;
  };

  void run_starts();
  void route_pointer(const InputState& input);
  void run_updates();
  void run_overlaps();
  // Delivers finished web requests and ad events, which may resume tasks.
  void poll_services();
  void run_end_of_frame();
  // Clears the reference fields of live components that point at destroyed nodes or components,
  // before those are freed.
  void forget_destroyed_references();
  // Rebuilds the per-frame lists below when the tree, a component list or a liveness changed.
  void refresh_frame_lists();
  void structure_changed() { ++structure_version_; }
  void collect_colliders();
  static bool within_least_size(const BoxCollider& box, Vec2 world, const Affine2& node_world, float least);
  // Brings a collider's place in the count of live moving colliders up to date.
  void count_moving(BoxCollider& box);
  void send_pointer(BoxCollider* target, void (Component::*event)(const PointerEvent&), const PointerEvent& ev);
  void destroy_now(Node& node);
  void forget_component(Component& c);
  struct DrawnNode;
  void emit_node_draw(const DrawnNode& d);
  // Emits the drawn nodes in `order` (indices into drawn_nodes_; nullptr: as listed).
  void emit_in_order(const std::uint32_t* order, std::size_t count);

  Services services_;
  const ComponentRegistry* registry_;
  std::unique_ptr<Node> root_;
  TweenManager tweens_;
  std::mt19937 random_{0};
  CanvasScaler scaler_;
  CursorState cursor_;
  Notice notice_;

  bool started_ = false;
  double time_ = 0, delta_ = 0;
  std::uint64_t frame_ = 0;

  std::vector<Component*> pending_start_;

  // Lists of the reachable tree (active nodes from the root, in tree order), kept until the structure
  // changes: nodes with their parent's position, every component (updates), drawing components and
  // live colliders. Counters say when they were built.
  static constexpr std::uint32_t kNoParent = ~std::uint32_t{0};
  struct FlatNode {
    Node* node;
    std::uint32_t parent;
  };
  std::uint64_t structure_version_ = 0;
  std::uint64_t lists_version_ = ~std::uint64_t{0};
  std::vector<FlatNode> flat_;
  std::vector<Component*> update_list_;
  std::vector<Component*> renderers_;
  std::vector<Component*> update_batch_;  // the update list of the running frame

  PointerState pointer_;
  bool back_pressed_ = false;
  BoxCollider* pressed_ = nullptr;
  BoxCollider* hovered_ = nullptr;
  Vec2 last_world_{};
  struct OrderedCollider {
    BoxCollider* collider;
    int sort_order;
    std::uint32_t tree_index;
  };
  std::vector<OrderedCollider> live_colliders_;  // active, enabled, in tree order
  std::vector<OrderedCollider> colliders_;       // the same in draw order
  std::uint64_t colliders_version_ = ~std::uint64_t{0};
  std::vector<std::pair<BoxCollider*, BoxCollider*>> overlaps_;
  std::size_t moving_colliders_ = 0;

  Scheduler scheduler_;

  std::vector<DelayedDestroy> delayed_destroys_;
  std::vector<std::unique_ptr<Node>> graveyard_;
  std::vector<std::unique_ptr<Component>> component_graveyard_;

  DrawList draw_list_;
  struct DrawnNode {
    std::uint32_t flat;                    // position in flat_ (the tree index)
    std::uint32_t first_renderer, renderer_count;  // range in renderers_
  };
  std::vector<DrawnNode> drawn_nodes_;
  std::vector<Affine2> world_;  // per flat node, composed each frame
  struct FlatLook {
    int sort_order;
    Color color;
  };
  std::vector<FlatLook> looks_;  // per flat node, read with its transform
  std::vector<int> drawn_orders_;  // sort order of each drawn node this frame
  std::vector<int> draw_orders_;   // the distinct ones
  std::vector<std::uint32_t> draw_order_index_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> stores_;
};

}  // namespace corv
