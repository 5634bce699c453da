// The tween manager: factories for the tween targets, the per-frame advance and killing.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/anim/tween.h"
#include "platform/scene/node.h"

namespace corv {

namespace {

using detail::TweenCore;

// A property of a node read when the tween starts and written every frame.
template <class V>
class PropertyTween : public TweenCore {
 public:
  using Getter = V (*)(const Node&);
  using Setter = void (*)(Node&, V);
  PropertyTween(TweenManager& m, Node& node, V end, Getter get, Setter set)
      : TweenCore(m), node_(&node), end_(end), get_(get), set_(set) {}

 protected:
  // Reads the start value here rather than in the constructor, so changes made to the node between
  // creation and startup() count.
  void startup() override { start_ = get_(*node_); }
  // Computes the value afresh from start_ and end_ instead of adding a step, so repeated seeks
  // gather no drift. The eased factor isn't clamped: from 0 to 10, a factor of 1.1 writes 11.
  void seek(double, double to, bool) override {
    set_(*node_, lerp(start_, end_, static_cast<float>(eased(to))));
  }

 private:
  // Not owned: the node must stay alive for as long as the tween can still seek.
  Node* node_;
  V start_{}, end_;
  Getter get_;
  Setter set_;
};

// A value handed to game code every frame.
template <class V>
class ValueTween : public TweenCore {
 public:
  ValueTween(TweenManager& m, V from, V to, std::function<void(V)> setter)
      : TweenCore(m), from_(from), to_(to), setter_(std::move(setter)) {}

 protected:
  void seek(double, double to, bool) override {
    // Calling an empty std::function would throw, so a tween without a setter just runs out its
    // time.
    if (!setter_) return;
    const V v = lerp(from_, to_, static_cast<float>(eased(to)));
    // The setter is game code, so its exceptions go to the manager's error handler instead of
    // unwinding through the update loop.
    manager->guarded([&] { setter_(v); });
  }

 private:
  V from_, to_;
  std::function<void(V)> setter_;
};

// Random offsets around the start position, each turned about half a circle from the one before,
// visited in equal steps and ending at the start.
class ShakeTween : public TweenCore {
 public:
  // Randomness is held to 0..180 because startup() uses it, negated and plain, as the bounds of a
  // distribution, and those must not be reversed.
  ShakeTween(TweenManager& m, Node& node, Vec3 strength, int vibrato, float randomness, bool snapping, bool fade_out)
      : TweenCore(m), node_(&node), strength_(strength), vibrato_(std::max(1, vibrato)),
        randomness_(std::clamp(randomness, 0.0f, 180.0f)), snapping_(snapping), fade_out_(fade_out) {}

 protected:
  // Builds the whole path once. This has to wait until add() has set the duration, since the
  // number of steps depends on it.
  void startup() override {
    start_ = node_->local_position;
    // Vibrato counts steps per unit of duration: 10 over 0.5 gives 5 steps. At least 2 are needed
    // to leave one offset between the two ends.
    const int steps = std::max(2, static_cast<int>(std::lround(vibrato_ * duration)));
    // One more offset than steps; the first and last stay zero, so the shake leaves from the start
    // position and returns to it.
    offsets_.assign(static_cast<std::size_t>(steps) + 1, Vec3{});
    std::mt19937& rng = manager->random();
    std::uniform_real_distribution<float> turn(-randomness_, randomness_), full(0.0f, 360.0f), unit(-1.0f, 1.0f);
    float angle = full(rng);
    constexpr float deg = 3.14159265358979f / 180.0f;
    for (int i = 1; i < steps; ++i) {
      // Randomness 0 flips the direction by exactly 180 degrees and shakes along one line; 180
      // allows any direction.
      if (i > 1) angle = angle - 180.0f + turn(rng);
      // With 5 steps the fade gives sizes 0.8, 0.6, 0.4 and 0.2 for offsets 1 to 4.
      const float size = fade_out_ ? static_cast<float>(steps - i) / static_cast<float>(steps) : 1.0f;
      Vec3 o{std::cos(angle * deg) * strength_.x * size, std::sin(angle * deg) * strength_.y * size,
             unit(rng) * strength_.z * size};
      // Only the offsets are rounded; positions interpolated between them can still be fractional.
      if (snapping_) o = {std::round(o.x), std::round(o.y), std::round(o.z)};
      offsets_[static_cast<std::size_t>(i)] = o;
    }
  }
  void seek(double, double to, bool) override {
    // Clamped because an ease that overshoots would otherwise index outside offsets_.
    const double f = std::clamp(eased(to), 0.0, 1.0);
    const std::size_t steps = offsets_.size() - 1;
    const double u = f * static_cast<double>(steps);
    // With 5 steps, f = 0.5 gives u = 2.5: halfway from offset 2 to offset 3. At f = 1, u is 5,
    // and the minimum keeps i + 1 on the last offset.
    const std::size_t i = std::min(steps - 1, static_cast<std::size_t>(u));
    const Vec3 o = lerp(offsets_[i], offsets_[i + 1], static_cast<float>(u - static_cast<double>(i)));
    // Set from start_, so a move made by other code during the shake is overwritten at the next
    // seek.
    node_->local_position = f >= 1.0 ? start_ : start_ + o;
  }

 private:
  Node* node_;
  Vec3 strength_;
  int vibrato_;
  float randomness_;
  bool snapping_, fade_out_;
  Vec3 start_;
  std::vector<Vec3> offsets_;
};

}  // namespace

// Registers a finished core. The list and the returned handle share ownership; the target is only
// compared by address in this code and may be null, in which case kill(node) can't match the tween
// by its target.
Tween TweenManager::add(std::shared_ptr<detail::TweenCore> core, double duration, const Node* target) {
  core->duration = std::max(0.0, duration);
  core->target = target;
  tweens_.push_back(core);
  return Tween(std::move(core));
}

Tween TweenManager::move(Node& node, Vec3 to, double duration) {
  auto t = std::make_shared<PropertyTween<Vec3>>(
      *this, node, to, [](const Node& n) { return n.world_position(); },
      [](Node& n, Vec3 v) { n.set_world_position(v); });
  return add(std::move(t), duration, &node);
}

// The setter reads the position again on each write and replaces only x, so a move_y on the same
// node can run alongside.
Tween TweenManager::move_x(Node& node, float to, double duration) {
  auto t = std::make_shared<PropertyTween<float>>(
      *this, node, to, [](const Node& n) { return n.world_position().x; },
      [](Node& n, float v) { Vec3 p = n.world_position(); p.x = v; n.set_world_position(p); });
  return add(std::move(t), duration, &node);
}

Tween TweenManager::move_y(Node& node, float to, double duration) {
  auto t = std::make_shared<PropertyTween<float>>(
      *this, node, to, [](const Node& n) { return n.world_position().y; },
      [](Node& n, float v) { Vec3 p = n.world_position(); p.y = v; n.set_world_position(p); });
  return add(std::move(t), duration, &node);
}

Tween TweenManager::local_move(Node& node, Vec3 to, double duration) {
  auto t = std::make_shared<PropertyTween<Vec3>>(
      *this, node, to, [](const Node& n) { return n.local_position; }, [](Node& n, Vec3 v) { n.local_position = v; });
  return add(std::move(t), duration, &node);
}

Tween TweenManager::local_move_x(Node& node, float to, double duration) {
  auto t = std::make_shared<PropertyTween<float>>(
      *this, node, to, [](const Node& n) { return n.local_position.x; },
      [](Node& n, float v) { n.local_position.x = v; });
  return add(std::move(t), duration, &node);
}

Tween TweenManager::local_move_y(Node& node, float to, double duration) {
  auto t = std::make_shared<PropertyTween<float>>(
      *this, node, to, [](const Node& n) { return n.local_position.y; },
      [](Node& n, float v) { n.local_position.y = v; });
  return add(std::move(t), duration, &node);
}

Tween TweenManager::scale(Node& node, Vec3 to, double duration) {
  auto t = std::make_shared<PropertyTween<Vec3>>(
      *this, node, to, [](const Node& n) { return n.local_scale; }, [](Node& n, Vec3 v) { n.local_scale = v; });
  return add(std::move(t), duration, &node);
}

// Interpolates the three components as plain numbers, with no wrap-around: from 350 to 10 the
// value falls by 340 rather than rising by 20.
Tween TweenManager::rotate(Node& node, Vec3 to, double duration) {
  auto t = std::make_shared<PropertyTween<Vec3>>(
      *this, node, to, [](const Node& n) { return n.local_rotation; }, [](Node& n, Vec3 v) { n.local_rotation = v; });
  return add(std::move(t), duration, &node);
}

Tween TweenManager::fade(Node& node, float alpha, double duration) {
  auto t = std::make_shared<PropertyTween<float>>(
      *this, node, alpha, [](const Node& n) { return n.color.a; }, [](Node& n, float v) { n.color.a = v; });
  return add(std::move(t), duration, &node);
}

Tween TweenManager::shake_position(Node& node, double duration, Vec3 strength, int vibrato, float randomness,
                                   bool snapping, bool fade_out) {
  return add(std::make_shared<ShakeTween>(*this, node, strength, vibrato, randomness, snapping, fade_out), duration,
             &node);
}

// The start value is fixed at creation, unlike in the node tweens. The target only ties the tween
// to a node for kill() and is_tweening(); nothing is written to it.
Tween TweenManager::value(float from, float to, double duration, std::function<void(float)> setter,
                          const Node* target) {
  return add(std::make_shared<ValueTween<float>>(*this, from, to, std::move(setter)), duration, target);
}

Tween TweenManager::value(Vec3 from, Vec3 to, double duration, std::function<void(Vec3)> setter,
                          const Node* target) {
  return add(std::make_shared<ValueTween<Vec3>>(*this, from, to, std::move(setter)), duration, target);
}

// Goes into the list without add(), so neither duration nor target is set here; kill() and
// is_tweening() find a sequence's nodes through its nested tweens.
Sequence TweenManager::sequence() {
  auto core = std::make_shared<detail::SequenceCore>(*this);
  core->ease = Ease::Linear;
  tweens_.push_back(core);
  return Sequence(std::move(core));
}

void TweenManager::update(double dt) {
  // Tweens made by callbacks during this update start advancing next frame.
  const std::size_t count = tweens_.size();
  // Walks by index, since a callback may append to tweens_ and reallocate it, which would
  // invalidate iterators.
  for (std::size_t i = 0; i < count; ++i) {
    // The copy keeps the tween alive through its own callbacks.
    std::shared_ptr<detail::TweenCore> t = tweens_[i];
    if (t->parent || t->killed) continue;
    t->advance(dt);
    // Only marks the tween; erasing it here would shift the entries still to be visited.
    if (t->complete && !t->kept && !t->playing) t->killed = true;
  }
  // Drops killed tweens and those that have gained a parent, which the loop above skips anyway.
  std::erase_if(tweens_, [](const std::shared_ptr<detail::TweenCore>& t) { return t->killed || t->parent; });
}

// Returns how many tweens were killed. Entries stay in the list until update() sweeps them, so a
// callback may call this in the middle of an update.
int TweenManager::kill(const Node& node, bool complete) {
  int n = 0;
  // The size is read again on each pass, so tweens added by callbacks during the kill are visited
  // too.
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    std::shared_ptr<detail::TweenCore> t = tweens_[i];
    if (t->killed || t->parent) continue;
    if (t->target == &node) {
      t->kill(complete);
      ++n;
    } else {
      // A tween aimed elsewhere, such as a sequence, may still hold tweens for this node; only
      // those are asked to stop.
      n += t->kill_nested(node, complete);
    }
  }
  return n;
}

void TweenManager::kill_all(bool complete) {
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    std::shared_ptr<detail::TweenCore> t = tweens_[i];
    if (!t->parent) t->kill(complete);
  }
}

// Killed tweens can linger until the next sweep, so they are filtered out here.
bool TweenManager::is_tweening(const Node& node) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&node](const auto& t) {
    return !t->killed && !t->parent && (t->target == &node || t->has_nested_target(node));
  });
}

// A sequence counts as one, because tweens with a parent are left out.
std::size_t TweenManager::active_count() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->killed && !t->parent; }));
}

// Runs game code and passes whatever it throws to on_error_; with no handler set, the exception is
// dropped.
void TweenManager::guarded(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    if (on_error_) on_error_(e);
  } catch (...) {
    // The handler takes a std::exception, so a thrown value of another type is replaced by a
    // generic one.
    if (on_error_) on_error_(std::runtime_error("unknown exception"));
  }
}

}  // namespace corv
