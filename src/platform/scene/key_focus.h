#pragma once
// The game without a mouse: a focus that Tab, Shift+Tab and the arrow keys move through what a tap
// can reach, and Enter, which taps what it is on with a pointer gesture the game cannot tell from
// the mouse's. Something dragged onto targets (an item in the bar) is chosen with Enter; the next
// Enter on a target drags it there. Escape lets a chosen item go before it is the Back key again.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/base/math.h"
#include "platform/services/draw_items.h"
#include "platform/services/input.h"

namespace corv {

class BoxCollider;
class Scene;

class KeyFocus {
 public:
  // Before the scene's step: moves the focus by the frame's keys, starts a tap or a drag on Enter and
  // plays the gesture under way over the pointer's own state. The mouse hides the focus again.
  void apply(Scene& scene, InputState& in);

  // What the focus moves through now: the colliders a tap at their centre reaches, on screen. The
  // scene root's children in tree order (the room or view before the bar and the menu drawn over
  // it); inside each, reading order (rows from the top, each from the left), with the members of one
  // subtree together (a board's pieces, the bar's items). While an item is chosen, its possible
  // targets (the colliders that only take overlaps) are in it too.
  const std::vector<BoxCollider*>& order(Scene& scene) const;
  // The collider under the focus, the chosen item (nullptr: none). Either may be stale between
  // frames: compare, look up in `order`, never follow.
  const BoxCollider* focused() const { return focused_; }
  const BoxCollider* chosen() const { return chosen_; }
  // A tap or drag is being played (one pointer step a frame).
  bool busy() const { return !steps_.empty(); }
  // The focus is drawn (the keys were used since the mouse last was).
  bool shown() const { return shown_; }

  // The focus ring, and the corner marks of a chosen item (platform/widgets/selection_marks.h), in
  // world space over everything else.
  void emit_draw(Scene& scene, DrawItems& out) const;

  // Frames of a drag from the chosen item to its target, press and release included.
  static constexpr std::size_t kDragFrames = 12;

 private:
  struct Step {
    Vec2 world;
    bool press = false, release = false;
  };
  // The focus's place in `list` (npos: not in it).
  std::size_t index_in(const std::vector<BoxCollider*>& list, const BoxCollider* box) const;
  void move(const std::vector<BoxCollider*>& list, const FocusKeys& keys);
  void activate();
  void play_step(Scene& scene, InputState& in);

  const BoxCollider* focused_ = nullptr;
  const BoxCollider* chosen_ = nullptr;
  bool shown_ = false;
  std::deque<Step> steps_;
  FocusKeys pending_;  // pressed while a gesture plays
  mutable std::vector<BoxCollider*> order_;  // as found in the frame below
  mutable std::uint64_t order_frame_ = ~std::uint64_t{0};
  mutable bool order_choosing_ = false;
  // After a gesture the pointer stays where it ended until the mouse itself moves.
  bool parked_ = false;
  Vec2 parked_at_, mouse_at_;
};

}  // namespace corv
