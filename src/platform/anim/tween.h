#pragma once
// Value tweening of node properties, with easing, delays, loops and sequences.
//
// A tween's playhead runs from 0 through its delay and its loops. Start values are taken when the
// playhead first passes the delay. A finished tween is dropped by the manager unless it is kept; a
// kept tween can be restarted, rewound or played backwards. Tweens put into a sequence belong to it
// and are advanced only by it.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "platform/anim/ease.h"
#include "platform/base/math.h"

namespace corv {

class Node;
class TweenManager;

enum class LoopType { restart, yoyo };

namespace detail {

class TweenCore {
 public:
  explicit TweenCore(TweenManager& manager) : manager(&manager) {}
  virtual ~TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  // Settings.
  double duration = 0;  // one pass, without the delay
  double delay = 0;
  Ease ease = Ease::OutQuad;
  int loops = 1;  // -1: endless
  LoopType loop_type = LoopType::restart;
  bool kept = false;
  std::function<void()> on_complete, on_step;
  const Node* target = nullptr;

  // State.
  TweenManager* manager;
  TweenCore* parent = nullptr;  // the sequence it belongs to
  double position = 0;          // playhead, delay included
  bool started = false;         // start values taken
  bool playing = true;
  bool backwards = false;
  bool complete = false;
  bool killed = false;

  bool endless() const { return loops < 0; }
  double span() const;  // delay plus all loops (infinite when endless)
  // Moves the playhead and applies the values there; `callbacks` lets sequences fire what they pass.
  // Returns true when this move reached the end.
  bool go_to(double pos, bool callbacks);
  // One frame of a tween the manager plays.
  void advance(double dt);
  // Jumps to the end values and runs on_complete (once); an endless tween ends its current pass.
  void finish();
  void kill(bool complete_first);
  // Kills nested tweens of `node`; returns how many.
  virtual int kill_nested(const Node&, bool) { return 0; }
  virtual bool has_nested_target(const Node&) const { return false; }

 protected:
  virtual void startup() {}
  // Moves within one pass, times in [0, duration].
  virtual void seek(double from, double to, bool callbacks) = 0;
  // Jumps within a pass without passing anything on the way (loop wrap).
  virtual void jump(double to) { seek(to, to, false); }
  double fraction(double s) const { return duration > 0 ? s / duration : 1.0; }
  double eased(double s) const { return ease_value(ease, fraction(s)); }
  void run(const std::function<void()>& fn) const;

 private:
  long long loop_ = 0;  // current loop
  double s_ = 0;        // time within the current pass
};

class SequenceCore : public TweenCore {
 public:
  using TweenCore::TweenCore;
  void add(std::shared_ptr<TweenCore> tween, double at);
  void add_callback(std::function<void()> fn, double at);
  void extend(double seconds) { duration += seconds; }
  double last_start = 0;  // where the last appended tween starts (for join)

  int kill_nested(const Node& node, bool complete_first) override;
  bool has_nested_target(const Node& node) const override;

 protected:
  void startup() override { fresh_ = true; }
  void seek(double from, double to, bool callbacks) override;
  void jump(double to) override;

 private:
  struct Entry {
    double at;
    std::shared_ptr<TweenCore> tween;  // or a callback
    std::function<void()> callback;
  };
  void insert_entry(Entry entry);
  void move_child(TweenCore& child, double at, double s, bool callbacks);
  std::vector<Entry> entries_;  // by start time, then order of adding
  bool fresh_ = true;           // at the start of a pass: callbacks at 0 not yet run
};

}  // namespace detail

// Settings and playback shared by tween and sequence handles. Setters return the handle, so calls
// chain; every call on an empty or killed handle does nothing.
template <class Self>
class TweenControls {
 public:
  Self delay(double seconds) { if (core_) core_->delay = seconds < 0 ? 0 : seconds; return self(); }
  // `count` passes (-1: endless), each from the start (restart) or alternately back (yoyo).
  Self loops(int count, LoopType type = LoopType::restart) {
    if (core_) { core_->loops = count < 0 ? -1 : (count == 0 ? 1 : count); core_->loop_type = type; }
    return self();
  }
  // Stays with the manager once finished, so that it can be played again.
  Self kept(bool keep = true) { if (core_) core_->kept = keep; return self(); }
  Self on_complete(std::function<void()> fn) { if (core_) core_->on_complete = std::move(fn); return self(); }
  Self on_step(std::function<void()> fn) { if (core_) core_->on_step = std::move(fn); return self(); }
  // The node that kill(node) finds this tween by.
  Self target(const Node& node) { if (core_) core_->target = &node; return self(); }

  void play() { if (live()) core_->playing = true; }
  void pause() { if (live()) core_->playing = false; }
  void play_forward() { if (live()) { core_->backwards = false; core_->playing = true; } }
  void play_backwards() { if (live()) { core_->backwards = true; core_->playing = true; } }
  // Back to the start (delay included), playing forwards.
  void restart() {
    if (!live()) return;
    core_->go_to(0, false);
    core_->backwards = false;
    core_->playing = true;
  }
  // Back to the start values, paused.
  void rewind() {
    if (!live()) return;
    core_->go_to(0, false);
    core_->backwards = false;
    core_->playing = false;
  }
  void complete() { if (live()) core_->finish(); }
  void kill(bool complete_first = false) { if (live()) core_->kill(complete_first); }

  bool active() const { return live(); }  // not killed (nor dropped when finished)
  bool playing() const { return live() && core_->playing; }
  bool is_complete() const { return core_ && core_->complete; }
  double elapsed() const { return core_ ? core_->position : 0; }
  double duration() const { return core_ ? core_->duration : 0; }
  explicit operator bool() const { return core_ != nullptr; }
  const std::shared_ptr<detail::TweenCore>& core() const { return core_; }

 protected:
  TweenControls() = default;
  explicit TweenControls(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
  bool live() const { return core_ && !core_->killed; }
  Self self() const { return static_cast<const Self&>(*this); }
  std::shared_ptr<detail::TweenCore> core_;
};

class Tween : public TweenControls<Tween> {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : TweenControls(std::move(core)) {}
  Tween ease(Ease e) { if (core_) core_->ease = e; return *this; }
};

// Tweens and callbacks laid out on one timeline. It can only be built before it starts playing.
class Sequence : public TweenControls<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<detail::SequenceCore> core) : TweenControls(core), seq_(std::move(core)) {}
  operator Tween() const { return Tween(core_); }

  Sequence append(const Tween& tween);             // after everything there
  Sequence join(const Tween& tween);               // together with the last appended one
  Sequence insert(double at, const Tween& tween);  // at a time
  Sequence append_interval(double seconds);
  Sequence append_callback(std::function<void()> fn);
  Sequence insert_callback(double at, std::function<void()> fn);

 private:
  std::shared_ptr<detail::SequenceCore> seq_;
};

class TweenManager {
 public:
  // Positions (world or local), one axis of them, local scale, local rotation (Euler degrees), alpha.
  Tween move(Node& node, Vec3 to, double duration);
  Tween move_x(Node& node, float to, double duration);
  Tween move_y(Node& node, float to, double duration);
  Tween local_move(Node& node, Vec3 to, double duration);
  Tween local_move_x(Node& node, float to, double duration);
  Tween local_move_y(Node& node, float to, double duration);
  Tween scale(Node& node, Vec3 to, double duration);
  Tween rotate(Node& node, Vec3 to, double duration);
  Tween fade(Node& node, float alpha, double duration);
  // Shakes the local position around where it is when the shake starts, and returns there.
  // `vibrato` is shakes per second, `randomness` (degrees) how far each shake turns from the opposite
  // of the one before; snapping rounds offsets to whole units; fade_out shrinks them towards the end.
  Tween shake_position(Node& node, double duration, Vec3 strength = {1, 1, 0}, int vibrato = 10,
                       float randomness = 90, bool snapping = false, bool fade_out = true);
  // Any value: `setter` receives the value each frame. With a target, kill(target) finds it.
  Tween value(float from, float to, double duration, std::function<void(float)> setter, const Node* target = nullptr);
  Tween value(Vec3 from, Vec3 to, double duration, std::function<void(Vec3)> setter, const Node* target = nullptr);
  Sequence sequence();

  // One frame of every playing tween; callbacks' exceptions go to the error handler.
  void update(double dt);
  // Kills every tween whose target is `node` (also those nested in sequences); returns how many.
  int kill(const Node& node, bool complete = false);
  void kill_all(bool complete = false);
  bool is_tweening(const Node& node) const;
  // Tweens the manager holds: playing, paused or kept.
  std::size_t active_count() const;

  void seed(std::uint32_t seed) { random_.seed(seed); }
  std::mt19937& random() { return random_; }
  void set_error_handler(std::function<void(const std::exception&)> handler) { on_error_ = std::move(handler); }
  // Runs game code, passing what it throws to the error handler.
  void guarded(const std::function<void()>& fn);

 private:
  Tween add(std::shared_ptr<detail::TweenCore> core, double duration, const Node* target);
  std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
  std::mt19937 random_{0};
  std::function<void(const std::exception&)> on_error_;
};

}  // namespace corv
