/*
 * Runs a tree of nodes and their components through activation, frames and destruction. Each
 * change of the tree or of a component's liveness raises structure_version_, and
 * refresh_frame_lists rebuilds the flat lists that updates, hit tests, overlaps and drawing read
 * once that number differs from theirs. Hooks run through guarded, so an exception from one
 * handler is logged and the frame goes on. Since a hook may change the tree it is called from,
 * walks go over copies and check the flags again after each call. Destroyed objects wait in
 * graveyards until run_end_of_frame, which keeps raw pointers held during the frame readable.
 */
#include "platform/scene/scene.h"

#include <algorithm>
#include <cmath>

#include "platform/content/content_error.h"
#include "platform/content/target_sizes.h"
#include "platform/scene/collision.h"
#include "platform/scene/component_registry.h"
#include "platform/services/ads_sdk.h"
#include "platform/services/http.h"
#include "platform/widgets/sprite_mask.h"

namespace corv {

namespace {

// The raw pointers of a node's components or children. Walks that run hooks go over these, since a
// hook may add, destroy or move what is being walked (destroyed objects live until the frame ends).
template <class T>
std::vector<T*> snapshot(const std::vector<std::unique_ptr<T>>& owned) {
  std::vector<T*> out;
  out.reserve(owned.size());
  for (const auto& p : owned) out.push_back(p.get());
  return out;
}
}  // namespace

Scene::Scene(Services services, const ComponentRegistry* registry)
    : services_(services), registry_(registry), root_(std::make_unique<Node>(*this, "Canvas")), scheduler_(*this) {
  // A tween callback has no component to name, so the owner is null and the log reads "error in
  // tween callback: ...".
  tweens_.set_error_handler([this](const std::exception& e) { report_handler_error(nullptr, "tween callback", e); });
  notice_.set_strings(services_.strings);
}

// Tasks end first, while the tree their frames may refer to is whole.
Scene::~Scene() { scheduler_.clear(); }

// ---- lifecycle ---------------------------------------------------------------------------------

void Scene::start() {
  if (started_) return;
  started_ = true;
  structure_changed();
  if (root_->active_self()) activate_subtree(*root_);
}

void Scene::on_attached(Component& c) {
  structure_changed();
  if (registry_) c.class_info_ = registry_->find(typeid(c));
  // Before the start, or under an inactive node, a component gets no hook here; activate_subtree
  // creates and enables it when the node becomes active.
  if (!started_ || !c.node_->active_in_hierarchy()) return;
  if (!c.created_) {
    // Set before the hook, so that a hook which causes another activation cannot run on_create a
    // second time.
    c.created_ = true;
    guarded(&c, "create", [&] { c.on_create(); });
  }
  // The conditions are read again because on_create may have disabled or destroyed the component,
  // or hidden its node.
  if (c.enabled_ && !c.destroyed_ && c.node_->active_in_hierarchy()) enable_component(c);
}

void Scene::activate_subtree(Node& node) {
  for (Component* each : snapshot(node.components_)) {
    if (!node.active_in_hierarchy()) return;
    Component& c = *each;
    if (c.destroyed_) continue;
    // A disabled component is created too when its node becomes active; only on_enable waits until
    // it is enabled.
    if (!c.created_) {
      c.created_ = true;
      guarded(&c, "create", [&] { c.on_create(); });
    }
    if (c.enabled_ && !c.live_enabled_ && !c.destroyed_ && node.active_in_hierarchy()) enable_component(c);
  }
  // Children follow after the node's own components. The parent is compared because a hook may
  // have moved a child elsewhere since the copy was taken.
  for (Node* child : snapshot(node.children_))
    if (child->parent_ == &node && child->active_self_ && !child->destroyed_ && child->active_in_hierarchy())
      activate_subtree(*child);
}

void Scene::deactivate_subtree(Node& node) {
  // A hook may show the node again (or move it under an active parent): then the rest stays live.
  for (Component* c : snapshot(node.components_)) {
    if (node.active_in_hierarchy()) return;
    if (c->live_enabled_) disable_component(*c);
  }
  for (Node* child : snapshot(node.children_)) {
    if (node.active_in_hierarchy()) return;
    if (child->parent_ == &node) deactivate_subtree(*child);
  }
  // Reached only if no hook made the node active again. Dropping the pointer targets keeps later
  // drag, release and exit events from going to a hidden collider.
  if (pressed_ && &pressed_->node() == &node) pressed_ = nullptr;
  if (hovered_ && &hovered_->node() == &node) hovered_ = nullptr;
}

void Scene::enable_component(Component& c) {
  if (!c.created_) {
    c.created_ = true;
    guarded(&c, "create", [&] { c.on_create(); });
    // The create hook may have destroyed or disabled the component, and then it must not become
    // live.
    if (c.destroyed_ || !c.active_and_enabled()) return;
  }
  // Also ends the call when on_create has already enabled the component, so on_enable runs once
  // for each time it becomes live.
  if (c.live_enabled_) return;
  // Must come before count_moving, which reads this flag to decide whether the collider counts.
  c.live_enabled_ = true;
  structure_changed();
  if (c.collider_) count_moving(static_cast<BoxCollider&>(c));
  // start_queued_ stays set while a component waits in pending_start_, so hiding and showing it
  // before its start does not queue it twice.
  if (!c.started_ && !c.start_queued_) {
    c.start_queued_ = true;
    pending_start_.push_back(&c);
  }
  guarded(&c, "enable", [&] { c.on_enable(); });
}

void Scene::disable_component(Component& c) {
  if (!c.live_enabled_) return;
  // Cleared before the hook: on_disable sees the component as no longer live, and a nested disable
  // returns at the check above.
  c.live_enabled_ = false;
  structure_changed();
  if (c.collider_) count_moving(static_cast<BoxCollider&>(c));
  guarded(&c, "disable", [&] { c.on_disable(); });
}

// ---- frame -------------------------------------------------------------------------------------

void Scene::step(double dt, const InputState& input) {
  // On the first step this activates the tree and queues the starts, which run_starts then runs in
  // the same frame.
  if (!started_) start();
  delta_ = dt;
  // Time moves on before any phase runs, so a call delayed in this frame is measured from the new
  // time.
  time_ += dt;
  ++frame_;
  // Components already live when the frame begins are started before pointer events and updates
  // reach them.
  run_starts();
  route_pointer(input);
  run_updates();
  tweens_.update(dt);
  run_overlaps();
  scheduler_.run_timers();
  // Comes before the tasks, so that a task resumed by a reply can go on in this frame.
  poll_services();
  scheduler_.run_tasks();
  run_end_of_frame();
}

bool Scene::at_rest() const {
  // Components held back until they are next live do not start on their own.
  const auto starts = [](const Component* c) { return c->active_and_enabled(); };
  if (tweens_.active_count() > 0 || notice_.shown() || std::any_of(pending_start_.begin(), pending_start_.end(), starts))
    return false;
  if (services_.http && services_.http->pending() > 0) return false;
  if (services_.ads && !services_.ads->settled()) return false;
  return std::all_of(update_list_.begin(), update_list_.end(), [](const Component* c) { return c->at_rest(); });
}

double Scene::next_due_in() const {
  double due = scheduler_.next_due();
  // Due times are points in game time, not durations: at time 10 a destruction due at 12.5 gives
  // 2.5, and one already overdue gives 0.
  for (const DelayedDestroy& d : delayed_destroys_) due = std::min(due, d.due);
  return std::max(0.0, due - time_);
}

void Scene::start_live_components() {
  const auto waiting = [this] {
    // Counts only those that run_starts would really start. Components that are not live stay in
    // pending_start_ and would otherwise keep the loop below going to its bound.
    for (const Component* c : pending_start_)
      if (!c->destroyed_ && !c->started_ && c->active_and_enabled()) return true;
    return false;
  };
  // Bounded: a start that makes another component live each time would go on forever.
  for (int round = 0; round < 16 && waiting(); ++round) run_starts();
}

void Scene::run_starts() {
  // The queue is swapped out because a start hook may add to it. What is added waits for the next
  // call, and the vector being walked does not change.
  std::vector<Component*> batch;
  batch.swap(pending_start_);
  for (Component* c : batch) {
    // A start earlier in the batch may have destroyed this one. forget_component clears it from
    // pending_start_ but not from the batch, so the flag is checked here.
    if (c->destroyed_ || c->started_) continue;
    if (!c->active_and_enabled()) {
      pending_start_.push_back(c);  // starts when it is next live
      continue;
    }
    // Set before the hook, so an on_start that throws is reported once and not tried again in the
    // next frame.
    c->started_ = true;
    c->start_queued_ = false;
    guarded(c, "start", [&] { c->on_start(); });
  }
}

void Scene::refresh_frame_lists() {
  // lists_version_ begins at the largest value while structure_version_ begins at 0, so the first
  // call builds the lists.
  if (lists_version_ == structure_version_) return;
  lists_version_ = structure_version_;
  flat_.clear();
  update_list_.clear();
  renderers_.clear();
  drawn_nodes_.clear();
  live_colliders_.clear();
  auto walk = [this](auto& self, Node& n, std::uint32_t parent) -> void {
    // A node is numbered before its children, so a parent's index is lower than theirs. A root
    // with children A and B, where A has a child C, gives root 0, A 1, C 2, B 3 with parents none,
    // 0, 1, 0.
    const auto index = static_cast<std::uint32_t>(flat_.size());
    flat_.push_back({&n, parent});
    const auto first = static_cast<std::uint32_t>(renderers_.size());
    for (auto& c : n.components_) {
      // A component that is not live is not updated; it is listed again when it is next live.
      if (!c->live_enabled_ || c->destroyed_) continue;
      if (!c->no_update_) update_list_.push_back(c.get());
      if (c->renders_) renderers_.push_back(c.get());
      if (c->collider_) live_colliders_.push_back({static_cast<BoxCollider*>(c.get()), n.sort_order, index});
    }
    // Nodes without a live drawing component get no entry, yet they stay in flat_ because their
    // children need their transform.
    if (const auto count = static_cast<std::uint32_t>(renderers_.size()) - first) drawn_nodes_.push_back({index, first, count});
    for (auto& ch : n.children_)
      if (ch->active_self_ && !ch->destroyed_) self(self, *ch, index);
  };
  if (root_->active_self_) walk(walk, *root_, kNoParent);
}

void Scene::run_updates() {
  refresh_frame_lists();
  // A copy: an update may change the structure, which rebuilds the lists.
  update_batch_.assign(update_list_.begin(), update_list_.end());
  const std::uint64_t version = lists_version_;
  bool found_empty = false;
  for (Component* c : update_batch_) {
    // A component made live by an earlier update in this batch, or by a pointer handler, has not
    // had its start yet and is passed over until it has.
    if (!c->started_ || !c->live_enabled_ || c->destroyed_) continue;
    guarded(c, "update", [&] { c->on_update(); });
    // no_update_ may have become set during the call; such a component needs no further updates.
    found_empty |= c->no_update_;
  }
  // Edits the list in place only if it is still the one the batch was copied from. After a
  // structure change the rebuild leaves these components out by itself. The version is not raised,
  // so the other lists stay valid.
  if (found_empty && version == lists_version_ && lists_version_ == structure_version_)
    std::erase_if(update_list_, [](const Component* c) { return c->no_update_; });
}

// ---- pointer -----------------------------------------------------------------------------------

Vec2 Scene::window_size() const {
  return services_.renderer ? services_.renderer->window_size() : scaler_.reference_size;
}
Vec2 Scene::screen_to_world(Vec2 screen) const { return scaler_.screen_to_world(screen, window_size()); }
Vec2 Scene::world_to_screen(Vec2 world) const { return scaler_.world_to_screen(world, window_size()); }

void Scene::set_cursor(const SpriteRef* image, Vec2 hot_spot, bool force_software) {
  // Kept even without a renderer, so cursor() can report it. A null image is stored as an empty
  // SpriteRef.
  cursor_ = {image ? *image : SpriteRef{}, hot_spot, force_software};
  if (services_.renderer) services_.renderer->set_cursor(image, hot_spot, force_software);
}

void Scene::collect_colliders() {
  refresh_frame_lists();
  // Sort orders are plain fields: a change of one re-sorts.
  bool changed = colliders_version_ != lists_version_;
  for (OrderedCollider& c : live_colliders_) {
    const int order = c.collider->node().sort_order;
    if (order != c.sort_order) {
      c.sort_order = order;
      changed = true;
    }
  }
  if (!changed) return;
  colliders_version_ = lists_version_;
  // Sorting starts again from tree order, not from the last result. If B follows A in the tree,
  // goes below it and then returns to the same order, a stable sort of the old list would leave B
  // first; from the copy, A is first again.
  colliders_ = live_colliders_;
  std::stable_sort(colliders_.begin(), colliders_.end(),
                   [](const OrderedCollider& a, const OrderedCollider& b) { return a.sort_order < b.sort_order; });
}

BoxCollider* Scene::point_query(Vec2 world, bool include_overlap_only) {
  collect_colliders();
  // With larger targets, a target smaller than the least size is hit within that size round its centre,
  // unless the point is on a target above it or on another small one (a backdrop under it does not count).
  const float least = services_.settings ? larger_target_units(*services_.settings, scaler_.reference_size) : 0.0f;
  BoxCollider* near = nullptr;
  // Colliders of one parent come one after another: its world matrix is composed once for them.
  const Node* parent = nullptr;
  Affine2 parent_world;
  // Walks from last to first, since colliders_ is in draw order and the last one drawn is on top.
  for (auto it = colliders_.rbegin(); it != colliders_.rend(); ++it) {
    if (!include_overlap_only && it->collider->overlap_only) continue;
    const Node& node = it->collider->node();
    const Node* p = node.parent();
    if (p && p != parent) {
      parent = p;
      parent_world = p->world_matrix();
    }
    const Affine2 m = p ? parent_world * node.local_matrix() : node.local_matrix();
    BoxCollider& box = *it->collider;
    // With least at 0, the size is not measured, small is false, and the query is a plain
    // containment test.
    const Vec2 size = least > 0 ? world_size(box, m) : Vec2{};
    const bool small = size.x < least || size.y < least;
    // A direct hit ends the search. Say least is 48, a 30 by 30 button lies over a large backdrop,
    // and the point is 20 beside the button's centre: outside its half size of 15 but within 24,
    // so it becomes near. The backdrop then contains the point but is not small, so the button is
    // returned. Another small target containing the point would win instead.
    if (box.contains_world_point(world, m)) return near && !small ? near : &box;
    if (small && !near && !box.overlap_only && within_least_size(box, world, m, least)) near = &box;
  }
  return near;
}

bool Scene::within_least_size(const BoxCollider& box, Vec2 world, const Affine2& node_world, float least) {
  Affine2 inv;
  // A matrix without an inverse, such as one with a scale of zero, cannot map the point back, so
  // the box takes no near hit.
  if (!node_world.inverse(inv)) return false;
  const Vec2 p = inv.apply(world);
  // Lengths of the node's axes in the world. Dividing by them turns the least size into local
  // units: at scale 0.5 a least size of 48 becomes 96, so the box takes points up to 48 local
  // units from its centre, or up to its own half size if that is larger.
  const float sx = std::hypot(node_world.a, node_world.b), sy = std::hypot(node_world.c, node_world.d);
  if (sx <= 0 || sy <= 0) return false;
  return std::abs(p.x - box.offset.x) <= std::max(box.size.x, least / sx) / 2 &&
         std::abs(p.y - box.offset.y) <= std::max(box.size.y, least / sy) / 2;
}

std::vector<BoxCollider*> Scene::live_colliders() {
  refresh_frame_lists();
  // Returned as a copy, so a caller may change the tree while going through it; a rebuild of the
  // lists does not touch it.
  std::vector<BoxCollider*> out;
  out.reserve(live_colliders_.size());
  for (const OrderedCollider& c : live_colliders_) out.push_back(c.collider);
  return out;
}

void Scene::send_pointer(BoxCollider* target, void (Component::*event)(const PointerEvent&), const PointerEvent& ev) {
  if (!target) return;
  // The event goes to every live component of the collider's node, not just the collider, so a
  // script beside it hears it too.
  for (Component* c : snapshot(target->node().components_)) {
    if (!c->live_enabled_ || c->destroyed_) continue;
    guarded(c, "pointer event", [&] { (c->*event)(ev); });
  }
}

void Scene::route_pointer(const InputState& input) {
  back_pressed_ = input.back_pressed;
  pointer_.screen = input.pointer;
  pointer_.world = screen_to_world(input.pointer);
  pointer_.pressed = input.pressed;
  pointer_.released = input.released;
  pointer_.held = input.held;
  // The delta is measured from the world point of the last call, kept in last_world_, so it covers
  // one frame of movement.
  PointerEvent ev{pointer_.world, pointer_.screen, pointer_.world - last_world_};

  BoxCollider* hit = point_query(pointer_.world);
  if (hit != hovered_) {
    BoxCollider* left = hovered_;
    // Stored before the handlers run. If one of them hides or destroys the new target, hovered_ is
    // cleared there, and an assignment afterwards would bring it back.
    hovered_ = hit;
    send_pointer(left, &Component::on_pointer_exit, ev);
    send_pointer(hit, &Component::on_pointer_enter, ev);
    // The exit or enter handlers may have hidden or destroyed what is under the pointer.
    if (hit && (static_cast<Component*>(hit)->destroyed_ || !static_cast<Component*>(hit)->live_enabled_)) hit = nullptr;
  }
  if (input.pressed) {
    // A press on nothing stores null, so a drag that begins on empty space sends no event when it
    // later crosses a collider.
    pressed_ = hit;
    send_pointer(hit, &Component::on_pointer_down, ev);
  } else if (input.held && pressed_ && ev.world_delta != Vec2{}) {
    // Drags follow the collider that took the press, even when the pointer has left it.
    send_pointer(pressed_, &Component::on_drag, ev);
  }
  if (input.released) {
    // The release goes to the pressed collider, wherever the pointer is now. A press and a release
    // in the same frame give a down and then an up.
    BoxCollider* target = pressed_;
    // Cleared before the handler, so that during on_pointer_up pressed_collider() is already null.
    pressed_ = nullptr;
    send_pointer(target, &Component::on_pointer_up, ev);
  }
  last_world_ = pointer_.world;
}

// ---- overlaps ----------------------------------------------------------------------------------

void Scene::count_moving(BoxCollider& box) {
  // counted_ remembers whether this box is in the total, so repeated calls for the same state
  // change nothing. Callers must update the flags first.
  const bool counted = box.moving_ && box.live_enabled_ && !box.destroyed_;
  if (counted == box.counted_) return;
  box.counted_ = counted;
  if (counted) ++moving_colliders_;
  else --moving_colliders_;
}

void Scene::run_overlaps() {
  // With nothing moving, the pass still runs while pairs are left from the last frame, because
  // their end events are due.
  if (overlaps_.empty() && moving_colliders_ == 0) return;
  collect_colliders();
  // Pairs in a fixed orientation (the moving collider first, then draw order) so events are repeatable.
  std::vector<std::pair<BoxCollider*, BoxCollider*>> now;
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    BoxCollider* m = colliders_[i].collider;
    if (!m->moving_) continue;
    const Rect mb = m->world_bounds();
    for (std::size_t j = 0; j < colliders_.size(); ++j) {
      BoxCollider* o = colliders_[j].collider;
      // With moving colliders at 1 and 3, the pair is found at i = 1, j = 3 and skipped at i = 3,
      // j = 1. A still collider at 0 is kept for both, as it never leads a pair.
      if (o == m || (o->moving_ && j < i)) continue;  // a moving pair is found once, from the earlier
      if (mb.overlaps(o->world_bounds())) now.emplace_back(m, o);
    }
  }
  if (now.empty() && overlaps_.empty()) return;
  auto notify = [this](BoxCollider* self, BoxCollider* other, bool begin) {
    for (Component* c : snapshot(self->node().components_)) {
      // Checked for each component, since a handler just called may have disabled the next one or
      // destroyed the other collider.
      if (!c->live_enabled_ || c->destroyed_ || other->destroyed()) continue;
      guarded(c, begin ? "overlap begin" : "overlap end",
              [&] { begin ? c->on_overlap_begin(*other) : c->on_overlap_end(*other); });
    }
  };
  auto contains = [](const auto& pairs, const std::pair<BoxCollider*, BoxCollider*>& p) {
    return std::find(pairs.begin(), pairs.end(), p) != pairs.end();
  };
  const auto old = std::move(overlaps_);
  // The new pairs are stored before any handler runs. A collider destroyed by a handler is then
  // removed from overlaps_ by forget_component, and nothing writes it back afterwards.
  overlaps_ = now;
  // Ends are sent before begins, so a component that leaves one collider and enters another in the
  // same frame hears of the leaving first.
  for (const auto& p : old)
    if (!contains(now, p)) { notify(p.first, p.second, false); notify(p.second, p.first, false); }
  for (const auto& p : now)
    if (!contains(old, p)) { notify(p.first, p.second, true); notify(p.second, p.first, true); }
}

void Scene::poll_services() {
  if (services_.http) services_.http->poll();
  if (services_.ads) services_.ads->poll(time_);
}

// ---- errors ------------------------------------------------------------------------------------

void Scene::report_handler_error(const Component* owner, const char* what, const std::exception& e) {
  std::string where;
  if (owner) where = owner->class_name() + " on \"" + owner->node().path() + "\" ";
  // The type only changes the wording of the log. The player sees the same notice for either kind
  // of error.
  const bool content = dynamic_cast<const content_error*>(&e) != nullptr;
  log().error(std::string(content ? "content error" : "error") + " in " + where + what + ": " + e.what());
  notice_.show(Notice::kContentError);
}

// ---- nodes -------------------------------------------------------------------------------------

std::unique_ptr<Node> Scene::make_node(std::string name) { return std::make_unique<Node>(*this, std::move(name)); }

Node& Scene::instantiate(const Node& original, Node& parent) {
  std::vector<std::pair<const Node*, Node*>> map;
  auto copy = [&](auto& self, const Node& src) -> std::unique_ptr<Node> {
    // The copy is built apart from the tree, and each original is recorded with its copy for the
    // remapping of references below.
    auto n = make_node(src.name);
    map.emplace_back(&src, n.get());
    n->tag = src.tag;
    n->sort_order = src.sort_order;
    n->color = src.color;
    n->local_position = src.local_position;
    n->local_scale = src.local_scale;
    n->local_rotation = src.local_rotation;
    // Written directly, as are the parent links below, so no activation starts while the copy is
    // half built.
    n->active_self_ = src.active_self_;
    for (const auto& c : src.components_) {
      if (c->destroyed_) continue;
      const ClassInfo* info = c->class_info_ ? c->class_info_ : (registry_ ? registry_->find(typeid(*c)) : nullptr);
      // Thrown before the parent is touched: the unfinished copy is owned by local pointers and is
      // freed as the exception passes.
      if (!info || !info->clone) throw content_error("component " + c->class_name() + " cannot be copied");
      n->attach(info->clone(*c));
    }
    for (const auto& ch : src.children_)
      if (!ch->destroyed_) {
        auto child = self(self, *ch);
        child->parent_ = n.get();
        n->children_.push_back(std::move(child));
      }
    return n;
  };
  auto made = copy(copy, original);
  // A reference to a node inside the original is led to its copy, while one to a node outside
  // stays as it was. A copied button that points at its own label thus gets the new label, but
  // still shares a target elsewhere in the scene.
  auto mapper = [&map](Node* n) -> Node* {
    for (const auto& [from, to] : map)
      if (from == n) return to;
    return n;
  };
  for (const auto& [from, to] : map)
    for (const auto& c : to->components_)
      if (c->class_info_ && c->class_info_->remap_refs) c->class_info_->remap_refs(*c, mapper);
  // Added last, when references are already remapped, so hooks that run on joining the tree do not
  // act on the original's nodes.
  return parent.add_child(std::move(made));
}

void Scene::destroy(Node& node, double delay) {
  if (node.destroyed_) return;
  if (&node == root_.get()) {
    log().error("the scene root cannot be destroyed");
    return;
  }
  if (delay < 0) {
    destroy_now(node);
    return;
  }
  // A delay of 0 is queued too. It is due at the current time and is carried out by the next
  // run_end_of_frame.
  delayed_destroys_.push_back({&node, time_ + delay});
}

void Scene::forget_component(Component& c) {
  // Calls and tasks of the component end here, because they would outlive it once the graveyard is
  // emptied.
  scheduler_.cancel(c, {});
  scheduler_.stop_tasks(c);
  std::erase(pending_start_, &c);
  if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
    // destroyed_ is already set by both callers, so this takes a live moving collider out of the
    // count.
    count_moving(*box);
    if (pressed_ == box) pressed_ = nullptr;
    if (hovered_ == box) hovered_ = nullptr;
    // The pairs go without an end event; the other collider is not told.
    std::erase_if(overlaps_, [box](const auto& p) { return p.first == box || p.second == box; });
  }
}

void Scene::destroy(Component& c) {
  if (c.destroyed_) return;
  // Disabled while not yet marked, so on_disable comes before on_destroy and the component still
  // counts as existing.
  if (c.live_enabled_) disable_component(c);
  c.destroyed_ = true;
  structure_changed();
  // A component whose node was never active has had no on_create, and so gets no on_destroy
  // either.
  if (c.created_) guarded(&c, "destroy", [&] { c.on_destroy(); });
  forget_component(c);
  Node& n = c.node();
  // Moved to the graveyard rather than freed, because the call may come from one of the
  // component's own handlers or from a walk that still holds its pointer.
  for (auto& owned : n.components_)
    if (owned.get() == &c) component_graveyard_.push_back(std::move(owned));
  std::erase(n.components_, nullptr);
  structure_changed();  // again: a hook may have rebuilt the lists while it was still listed
}

void Scene::destroy_now(Node& node) {
  // Marked first: hooks then see the subtree as inactive and cannot destroy it a second time. The
  // walk also disables what a deactivation in progress (whose hook destroys this node) left live.
  node.destroyed_ = true;
  structure_changed();
  // The whole subtree is disabled before the first on_destroy, so each on_disable still finds its
  // siblings and children undestroyed.
  deactivate_subtree(node);
  auto finish = [&](auto& self, Node& n) -> void {
    n.destroyed_ = true;
    for (Component* c : snapshot(n.components_)) {
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      if (c->created_) guarded(c, "destroy", [&] { c->on_destroy(); });
      forget_component(*c);
    }
    tweens_.kill(n);
    // Entries hold raw pointers, so every one for this node must go before the node is freed. This
    // also covers a node that was queued twice.
    std::erase_if(delayed_destroys_, [&n](const DelayedDestroy& d) { return d.node == &n; });
    // A child that a hook has moved to another parent is left alone.
    for (Node* ch : snapshot(n.children_))
      if (ch->parent_ == &n) self(self, *ch);
  };
  finish(finish, node);
  // Only the top node changes owner; its descendants stay in its children_ and are freed with it.
  if (Node* parent = node.parent_) {
    auto& sib = parent->children_;
    for (auto& owned : sib)
      if (owned.get() == &node) graveyard_.push_back(std::move(owned));
    std::erase(sib, nullptr);
    node.parent_ = nullptr;
  }
  structure_changed();  // again: a hook may have rebuilt the lists while it was still listed
}

void Scene::run_end_of_frame() {
  if (!delayed_destroys_.empty()) {
    // Collected first, as destroy_now removes entries from delayed_destroys_ while it works.
    std::vector<Node*> due;
    for (const auto& d : delayed_destroys_)
      if (d.due <= time_ + kTimeEpsilon) due.push_back(d.node);
    // A node is destroyed only if its entry is still there. When a parent and its child are both
    // due, destroying the parent drops the child's entry, and the child is passed over.
    for (Node* n : due)
      if (std::any_of(delayed_destroys_.begin(), delayed_destroys_.end(), [n](const DelayedDestroy& d) { return d.node == n; }))
        destroy_now(*n);
  }
  // Must come before the clears: the walk reads destroyed_ through the references, which needs the
  // nodes to be still in memory.
  if (!graveyard_.empty() || !component_graveyard_.empty()) forget_destroyed_references();
  graveyard_.clear();
  component_graveyard_.clear();
}

void Scene::forget_destroyed_references() {
  // Uses the same remap_refs as instantiate, here with a mapper that turns destroyed nodes into
  // null and leaves the rest.
  const NodeMapper alive = [](Node* n) -> Node* { return n && n->destroyed_ ? nullptr : n; };
  auto walk = [&](auto& self, Node& n) -> void {
    for (const auto& c : n.components_)
      if (!c->destroyed_ && c->class_info_ && c->class_info_->remap_refs) c->class_info_->remap_refs(*c, alive);
    // Inactive children are visited as well, unlike in refresh_frame_lists, since they may be
    // shown later and use their references then.
    for (const auto& ch : n.children_) self(self, *ch);
  };
  walk(walk, *root_);
}

// ---- drawing -----------------------------------------------------------------------------------

void Scene::emit_node_draw(const DrawnNode& d) {
  Node* node = flat_[d.flat].node;
  const Affine2& world = world_[d.flat];
  const FlatLook& look = looks_[d.flat];
  for (std::uint32_t k = d.first_renderer; k < d.first_renderer + d.renderer_count; ++k) {
    const Component* c = renderers_[k];
    if (!c->renders_ || !c->live_enabled_ || c->destroyed_) continue;
    // Marks where this component's items begin. If the list holds 5 and the component adds 2,
    // items 5 and 6 are given the node's transform, order and tint, so components emit in local
    // space.
    const std::size_t first = draw_list_.items.size();
    c->emit_draw(draw_list_.items);
    // Most nodes are white and opaque: their items keep their own colour (a product by 1 is exact).
    const bool tinted = look.color.r != 1 || look.color.g != 1 || look.color.b != 1 || look.color.a != 1;
    for (std::size_t i = first; i < draw_list_.items.size(); ++i) {
      DrawItem& item = draw_list_.items[i];
      item.node = node;
      item.transform = world;
      item.sort_order = look.sort_order;
      item.tree_index = d.flat;
      if (tinted)
        item.color = {item.color.r * look.color.r, item.color.g * look.color.g, item.color.b * look.color.b,
                      item.color.a * look.color.a};
    }
  }
}

void Scene::emit_in_order(const std::uint32_t* order, std::size_t count) {
  // The drawing components are separate heap objects: each is fetched a few nodes ahead of its turn.
  constexpr std::size_t kAhead = 12;
  for (std::size_t i = 0; i < count; ++i) {
    // The look ahead stops 12 entries before the end, so it never indexes past the list. It only
    // warms the cache and does not change what is drawn.
    if (i + kAhead < count) {
      const DrawnNode& next = drawn_nodes_[order ? order[i + kAhead] : i + kAhead];
      if (next.renderer_count) __builtin_prefetch(renderers_[next.first_renderer]);
    }
    emit_node_draw(drawn_nodes_[order ? order[i] : i]);
  }
}

const DrawList& Scene::build_draw_list() {
  draw_list_.items.clear();
  draw_list_.reference_size = scaler_.reference_size;
  refresh_frame_lists();
  // World transforms in one pass (a parent comes before its children), gathering what the draw needs
  // of each node as it goes; the nodes are fetched a few ahead of their turn.
  const std::size_t nodes = flat_.size();
  world_.resize(nodes);
  looks_.resize(nodes);
  constexpr std::size_t kAhead = 16;
  for (std::size_t i = 0; i < nodes; ++i) {
    if (i + kAhead < nodes) {  // the fields read here may straddle two cache lines
      const Node* ahead = flat_[i + kAhead].node;
      __builtin_prefetch(&ahead->sort_order);
      __builtin_prefetch(&ahead->local_rotation);
    }
    const FlatNode& f = flat_[i];
    const Node& node = *f.node;
    // The parent's matrix is already this frame's, because its index in flat_ is lower than i. A
    // root starts from the identity.
    world_[i] = (f.parent == kNoParent ? Affine2{} : world_[f.parent]) * node.local_matrix();
    looks_[i] = {node.sort_order, node.color};
  }
  // Items go out by sort order, then tree order. Scenes use few distinct sort orders, so the drawn
  // nodes are placed by counting; many distinct orders fall back to a stable sort.
  constexpr std::size_t kMaxBuckets = 16, kScannedBuckets = 4;
  const std::size_t count = drawn_nodes_.size();
  drawn_orders_.resize(count);
  draw_orders_.clear();
  for (std::size_t i = 0; i < count; ++i) {
    const int order = looks_[drawn_nodes_[i].flat].sort_order;
    drawn_orders_[i] = order;
    // An order equal to the previous node's needs no search. Collecting stops at 17 distinct
    // values, one above kMaxBuckets, which is enough to choose the fallback sort.
    if (draw_orders_.size() <= kMaxBuckets && (i == 0 || order != drawn_orders_[i - 1]) &&
        std::find(draw_orders_.begin(), draw_orders_.end(), order) == draw_orders_.end())
      draw_orders_.push_back(order);
  }
  if (draw_orders_.size() <= 1) {
    // With a single sort order the drawn nodes are already right, as they were listed in tree
    // order.
    emit_in_order(nullptr, count);
  } else {
    draw_order_index_.resize(count);
    if (draw_orders_.size() <= kScannedBuckets) {
      // A few orders: one scan of the drawn nodes per order, lowest first (no counters in memory to
      // wait on).
      std::sort(draw_orders_.begin(), draw_orders_.end());
      // Each scan goes through the nodes in tree order and each node matches exactly one order, so
      // count entries are written and ties keep tree order.
      std::uint32_t* out = draw_order_index_.data();
      for (const int order : draw_orders_)
        for (std::size_t i = 0; i < count; ++i)
          if (drawn_orders_[i] == order) *out++ = static_cast<std::uint32_t>(i);
    } else if (draw_orders_.size() <= kMaxBuckets) {
      std::sort(draw_orders_.begin(), draw_orders_.end());
      // Counts are kept one place up, so the running sum gives each bucket's first slot. Orders 3,
      // 0, 0, 1, 2, 4 fall in buckets 3, 0, 0, 1, 2, 4, the starts become 0, 2, 3, 4, 5, 6, and
      // the nodes go out as 1, 2, 3, 4, 0, 5.
      std::size_t starts[kMaxBuckets + 1] = {};
      int last_order = 0, last_bucket = -1;
      for (int& order : drawn_orders_) {  // from here on, the bucket of each drawn node
        // Neighbours often share an order, so the last bucket found is reused. A last_bucket of -1
        // forces the search for the first node.
        if (last_bucket < 0 || order != last_order) {
          last_order = order;
          last_bucket = static_cast<int>(std::find(draw_orders_.begin(), draw_orders_.end(), order) - draw_orders_.begin());
        }
        order = last_bucket;
        ++starts[order + 1];
      }
      for (std::size_t b = 1; b <= draw_orders_.size(); ++b) starts[b] += starts[b - 1];
      for (std::size_t i = 0; i < count; ++i)
        draw_order_index_[starts[drawn_orders_[i]]++] = static_cast<std::uint32_t>(i);
    } else {
      for (std::size_t i = 0; i < count; ++i) draw_order_index_[i] = static_cast<std::uint32_t>(i);
      std::stable_sort(draw_order_index_.begin(), draw_order_index_.end(),
                       [this](std::uint32_t a, std::uint32_t b) { return drawn_orders_[a] < drawn_orders_[b]; });
    }
    emit_in_order(draw_order_index_.data(), count);
  }
  // Runs on the finished list, when the items are in their final order. The returned list is
  // reused, so it holds only until the next call.
  apply_masks(draw_list_, store<LiveMasks>());
  return draw_list_;
}

}  // namespace corv
