#include "platform/scene/key_focus.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/scene/collision.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/widgets/selection_marks.h"

namespace corv {

namespace {

constexpr std::size_t npos = static_cast<std::size_t>(-1);
// Centres less than this far apart vertically (reference pixels) read as one row.
constexpr float kRowTolerance = 24;
// The ring goes round at least a finger-sized square.
constexpr float kSmallest = 44;

Vec2 centre_of(const BoxCollider& box) { return box.node().world_matrix().apply(box.offset); }

bool is_item(const BoxCollider& box) {
  for (const auto& c : box.node().components())
    if (c->active_and_enabled() && c->dragged_onto_targets()) return true;
  return false;
}

bool on_screen(const Scene& scene, Vec2 world) {
  const Vec2 s = scene.world_to_screen(world), window = scene.window_size();
  return s.x >= 0 && s.y >= 0 && s.x <= window.x && s.y <= window.y;
}

bool contains(const std::vector<BoxCollider*>& list, const BoxCollider* box) {
  return box && std::find(list.begin(), list.end(), box) != list.end();
}

// The nodes from the root down to the collider's.
std::vector<const Node*> path_of(const BoxCollider& box) {
  std::vector<const Node*> path;
  for (const Node* n = &box.node(); n; n = n->parent()) path.push_back(n);
  std::reverse(path.begin(), path.end());
  return path;
}

Rect ring_box(const BoxCollider& box) {
  Rect r = box.world_bounds();
  if (r.w < kSmallest) r = {r.x - (kSmallest - r.w) / 2, r.y, kSmallest, r.h};
  if (r.h < kSmallest) r = {r.x, r.y - (kSmallest - r.h) / 2, r.w, kSmallest};
  return r;
}

}  // namespace

const std::vector<BoxCollider*>& KeyFocus::order(Scene& scene) const {
  // Nothing changes between two steps of the scene: one frame's order serves every look at it.
  const std::vector<BoxCollider*> live = scene.live_colliders();
  const bool choosing = contains(live, chosen_);
  if (order_frame_ == scene.frame_count() && order_choosing_ == choosing) return order_;
  order_frame_ = scene.frame_count();
  order_choosing_ = choosing;
  struct Entry {
    BoxCollider* box;
    Vec2 centre;
    std::vector<const Node*> path;
    int rank = 0;
  };
  std::vector<Entry> entries;
  for (BoxCollider* box : live) {
    const Vec2 centre = centre_of(*box);
    if (!on_screen(scene, centre)) continue;
    // A collider that only takes overlaps is a target of items; any other must be what a tap there hits.
    if (box->overlap_only && !is_item(*box) ? !choosing : scene.point_query(centre) != box) continue;
    entries.push_back({box, centre, path_of(*box)});
  }
  // Reading order: rows from the top, each from the left.
  std::vector<std::size_t> by_height(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) by_height[i] = i;
  std::stable_sort(by_height.begin(), by_height.end(),
                   [&](std::size_t a, std::size_t b) { return entries[a].centre.y > entries[b].centre.y; });
  std::vector<std::pair<int, float>> key(entries.size());
  int row = -1;
  float row_top = 0;
  for (const std::size_t i : by_height) {
    if (row < 0 || row_top - entries[i].centre.y > kRowTolerance) {
      ++row;
      row_top = entries[i].centre.y;
    }
    key[i] = {row, entries[i].centre.x};
  }
  std::vector<std::size_t> reading(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) reading[i] = i;
  std::stable_sort(reading.begin(), reading.end(), [&](std::size_t a, std::size_t b) { return key[a] < key[b]; });
  for (std::size_t r = 0; r < reading.size(); ++r) entries[reading[r]].rank = static_cast<int>(r);
  // Below the root's children, a subtree comes where its first member does in reading order, with all
  // its members together.
  std::unordered_map<const Node*, int> first;
  for (const Entry& e : entries)
    for (const Node* n : e.path) {
      auto [it, fresh] = first.emplace(n, e.rank);
      if (!fresh) it->second = std::min(it->second, e.rank);
    }
  // The scene root's children go in tree order, which is their drawing order: the room or the view
  // first, then what is drawn over it (the bar, the menu).
  std::unordered_map<const Node*, int> top;
  for (const auto& child : scene.root().children()) top.emplace(child.get(), static_cast<int>(top.size()));
  const auto before = [&](const Entry& a, const Entry& b) {
    std::size_t k = 0;
    while (k < a.path.size() && k < b.path.size() && a.path[k] == b.path[k]) ++k;
    const auto& rank_of = k == 1 ? top : first;
    const int own = k == 1 ? -1 : 0;  // a collider on the node the two paths part at comes first
    const int ka = k < a.path.size() ? rank_of.at(a.path[k]) : own ? own : a.rank;
    const int kb = k < b.path.size() ? rank_of.at(b.path[k]) : own ? own : b.rank;
    return ka != kb ? ka < kb : a.rank < b.rank;
  };
  std::sort(entries.begin(), entries.end(), before);
  order_.clear();
  for (const Entry& e : entries) order_.push_back(e.box);
  return order_;
}

std::size_t KeyFocus::index_in(const std::vector<BoxCollider*>& list, const BoxCollider* box) const {
  const auto it = std::find(list.begin(), list.end(), box);
  return box && it != list.end() ? static_cast<std::size_t>(it - list.begin()) : npos;
}

void KeyFocus::apply(Scene& scene, InputState& in) {
  if (!busy()) {
    // The mouse takes over when it moves or presses; the pointer left where a gesture ended is not it.
    if (in.pressed || in.pointer != mouse_at_) {
      parked_ = false;
      if (!in.keys.any()) {
        shown_ = false;
        chosen_ = nullptr;
      }
    }
    mouse_at_ = in.pointer;
  }
  // Keys pressed while a gesture plays wait for its end.
  if (busy()) {
    pending_ = pending_ | in.keys;
    in.keys = {};
  } else {
    in.keys = in.keys | pending_;
    pending_ = {};
  }
  if (!busy() && chosen_ && (in.back_pressed || in.keys.any())) {
    if (!contains(scene.live_colliders(), chosen_)) chosen_ = nullptr;
    if (chosen_ && in.back_pressed) {  // Escape first lets the chosen item go
      chosen_ = nullptr;
      in.back_pressed = false;
    }
  }
  if (!busy() && in.keys.any()) {
    const std::vector<BoxCollider*>& list = order(scene);
    if (index_in(list, focused_) == npos) focused_ = nullptr;
    shown_ = true;
    if (in.keys.activate && focused_) activate();
    else move(list, in.keys);
  }
  if (busy()) play_step(scene, in);
  else if (parked_) in.pointer = scene.world_to_screen(parked_at_);
}

void KeyFocus::move(const std::vector<BoxCollider*>& list, const FocusKeys& keys) {
  if (list.empty()) return;
  const std::size_t at = index_in(list, focused_), n = list.size();
  const bool back = keys.previous || keys.left || keys.up;
  if (at == npos) {
    focused_ = back && !keys.activate ? list.back() : list.front();
    return;
  }
  if (keys.left || keys.right || keys.up || keys.down) {
    // The nearest in the arrow's direction, within a wide cone; the reading order's next or
    // previous when there is none.
    const Vec2 dir = keys.left ? Vec2{-1, 0} : keys.right ? Vec2{1, 0} : keys.up ? Vec2{0, 1} : Vec2{0, -1};
    const Vec2 from = centre_of(*list[at]);
    float best = 0;
    BoxCollider* found = nullptr;
    for (BoxCollider* box : list) {
      const Vec2 d = centre_of(*box) - from;
      const float along = d.x * dir.x + d.y * dir.y, across = std::abs(d.x * dir.y - d.y * dir.x);
      if (along < 1 || across > 2 * along) continue;
      const float score = along + 2 * across;
      if (!found || score < best) {
        best = score;
        found = box;
      }
    }
    if (found) {
      focused_ = found;
      return;
    }
  }
  focused_ = list[back ? (at + n - 1) % n : (at + 1) % n];
}

void KeyFocus::activate() {
  const auto* box = focused_;
  const Vec2 at = centre_of(*box);
  if (chosen_ && !is_item(*box)) {
    // The chosen item dragged onto the target in even steps, as a hand would.
    const Vec2 from = centre_of(*chosen_);
    steps_.push_back({from, true, false});
    for (std::size_t i = 1; i + 1 < kDragFrames; ++i)
      steps_.push_back({from + (at - from) * (static_cast<float>(i) / (kDragFrames - 2)), false, false});
    steps_.push_back({at, false, true});
    chosen_ = nullptr;
    return;
  }
  if (is_item(*box)) chosen_ = chosen_ == box ? nullptr : box;
  steps_.push_back({at, true, false});
  steps_.push_back({at, false, true});
}

void KeyFocus::play_step(Scene& scene, InputState& in) {
  const Step s = steps_.front();
  steps_.pop_front();
  in.pointer = scene.world_to_screen(s.world);
  in.pressed = s.press;
  in.released = s.release;
  in.held = !s.release;
  if (steps_.empty()) {
    parked_ = true;
    parked_at_ = s.world;
  }
}

void KeyFocus::emit_draw(Scene& scene, DrawItems& out) const {
  if (!shown_) return;
  const std::vector<BoxCollider*> live = scene.live_colliders();
  if (contains(live, chosen_)) emit_corner_marks(out, chosen_->world_bounds());
  // Not round something that has since been covered (a page opened over it).
  if (!contains(live, focused_)) return;
  const bool target = focused_->overlap_only && !is_item(*focused_);
  if (target || scene.point_query(centre_of(*focused_)) == focused_) emit_focus_ring(out, ring_box(*focused_));
}

}  // namespace corv
