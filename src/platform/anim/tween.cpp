/*
 * Moves tweens along a timeline of one delay followed by passes. advance() and finish() choose a
 * playhead position, and go_to() turns it into a pass and a time within it, calling seek() for
 * each stretch crossed and jump() at a wrap. A sequence implements seek() by calling go_to() on
 * its children, so nesting works to any depth. User callbacks run through the manager's guarded().
 */
#include "platform/anim/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace corv::detail {

namespace {
// More passes than this in one move are skipped rather than played through.
constexpr long long kMaxPassesPerMove = 64;
}  // namespace

double TweenCore::span() const {
  if (endless()) return std::numeric_limits<double>::infinity();
  // The delay counts once, not per pass: delay 1, duration 2 and 3 loops span 7.
  return delay + duration * loops;
}

void TweenCore::run(const std::function<void()>& fn) const {
  if (fn) manager->guarded(fn);
}

bool TweenCore::go_to(double pos, bool callbacks) {
  if (killed) return false;
  const double end = span();
  pos = std::clamp(pos, 0.0, end);
  position = pos;
  if (!started) {
    // Still inside the delay: the position is kept, but start values are not taken yet.
    if (pos < delay) return false;
    started = true;
    loop_ = 0;
    s_ = 0;
    startup();
    if (killed) return false;
  }
  const double local = std::max(0.0, pos - delay);
  const bool at_end = !endless() && pos >= end;
  long long loop = 0;
  double within = 0;
  // At the very end the division would name a pass that does not exist: with duration 2 and 3
  // loops, time 6 gives pass 3 at 0 instead of pass 2 at 2.
  if (at_end) {
    loop = loops - 1;
    within = duration;
  } else if (duration > 0) {
    loop = static_cast<long long>(std::floor(local / duration));
    within = local - static_cast<double>(loop) * duration;
  }
  const bool yoyo = loop_type == LoopType::yoyo;
  auto forward = [yoyo](long long k) { return !yoyo || k % 2 == 0; };

  // A move from pass 0 to pass 1000 continues from 999, so callbacks in the skipped passes do not
  // run.
  if (loop - loop_ > kMaxPassesPerMove) loop_ = loop - 1;
  if (loop_ - loop > kMaxPassesPerMove) loop_ = loop + 1;
  // With duration 2, going from 1.5 to 2.5 seeks 1.5 to 2, jumps to 0, then seeks 0 to 0.5. A yoyo
  // pass starts where the last one ended, so it needs no jump.
  while (loop_ < loop && !killed) {  // to the end of the current pass, then into the next
    const double edge = forward(loop_) ? duration : 0;
    seek(s_, edge, callbacks);
    s_ = edge;
    ++loop_;
    if (!yoyo) { jump(0); s_ = 0; }
  }
  while (loop_ > loop && !killed) {  // backwards: to the start of the current pass, then into the one before
    const double edge = forward(loop_) ? 0 : duration;
    seek(s_, edge, callbacks);
    s_ = edge;
    --loop_;
    if (!yoyo) { jump(duration); s_ = duration; }
  }
  if (killed) return false;
  const double target_s = forward(loop) ? within : duration - within;
  seek(s_, target_s, callbacks);
  s_ = target_s;
  // True only on arrival; staying at the end reports nothing, while moving away clears `complete`
  // and allows a new arrival.
  const bool reached = at_end && !complete;
  complete = at_end;
  return reached;
}

void TweenCore::advance(double dt) {
  if (killed || !playing) return;
  if (backwards) {
    // Playing backwards stops where the delay ends. A playhead already inside the delay stays put
    // instead of being pushed forward to its end.
    const double pos = std::max(position - dt, std::min(delay, position));
    go_to(pos, true);
    if (started && !killed) run(on_step);
    if (pos <= delay) playing = false;
    return;
  }
  const bool reached = go_to(position + dt, true);
  if (started && !killed) run(on_step);
  if (reached) {
    // Cleared first, so on_complete can start the tween again.
    playing = false;
    run(on_complete);
  }
}

void TweenCore::finish() {
  if (killed) return;
  if (endless()) {
    // End the pass that is playing, or the next forward one.
    long long k = std::max(0LL, loop_);
    // Odd yoyo passes run back to the start, so pass 1 is extended to the end of pass 2.
    if (loop_type == LoopType::yoyo && k % 2 == 1) ++k;
    // A finite count gives span() an end that go_to() can reach.
    loops = static_cast<int>(std::min<long long>(k + 1, std::numeric_limits<int>::max()));
    const bool reached = go_to(span(), true);
    loops = -1;  // still endless if it is played again
    playing = false;
    if (reached) run(on_complete);
    return;
  }
  const bool reached = go_to(span(), true);
  playing = false;
  if (reached) run(on_complete);
}

void TweenCore::kill(bool complete_first) {
  if (killed) return;
  // Must come before the flag is set, since finish() ignores a killed tween.
  if (complete_first) finish();
  killed = true;
}

// ---- sequences ---------------------------------------------------------------------------------

void SequenceCore::insert_entry(Entry entry) {
  // Inserts after entries with the same time, which keeps their order of adding.
  auto it = std::upper_bound(entries_.begin(), entries_.end(), entry.at,
                             [](double at, const Entry& e) { return at < e.at; });
  entries_.insert(it, std::move(entry));
}

void SequenceCore::add(std::shared_ptr<TweenCore> tween, double at) {
  if (started) throw std::logic_error("a sequence cannot be changed once it has started");
  if (!tween || tween->killed) throw std::logic_error("a killed tween cannot join a sequence");
  if (tween->parent || tween->started || tween->position > 0)
    throw std::logic_error("only a tween that has not played yet can join a sequence");
  // Climbing the parents also refuses a sequence that already contains this one.
  for (const TweenCore* p = this; p; p = p->parent)
    if (p == tween.get()) throw std::logic_error("a sequence cannot contain itself");
  // An endless child would make the sequence's duration infinite, so it plays one pass.
  if (tween->endless()) tween->loops = 1;
  tween->parent = this;
  // advance() skips a tween that is not playing, which leaves its movement to the sequence.
  tween->playing = false;
  at = std::max(0.0, at);
  duration = std::max(duration, at + tween->span());
  insert_entry({at, std::move(tween), {}});
}

// Unlike add(), this does not lengthen the sequence.
void SequenceCore::add_callback(std::function<void()> fn, double at) {
  if (started) throw std::logic_error("a sequence cannot be changed once it has started");
  insert_entry({std::max(0.0, at), nullptr, std::move(fn)});
}

void SequenceCore::move_child(TweenCore& child, double at, double s, bool callbacks) {
  // A child whose time has not come is left alone, so it takes its start values when the playhead
  // arrives.
  if (child.killed || (!child.started && s < at)) return;
  const double local = std::clamp(s - at, 0.0, child.span());
  // Children that stay at their end or start do not write their values again or run on_step.
  if (child.started && local == child.position) return;
  const bool reached = child.go_to(local, callbacks);
  if (!callbacks || !child.started || child.killed) return;
  run(child.on_step);
  if (reached) run(child.on_complete);
}

void SequenceCore::seek(double from, double to, bool callbacks) {
  // Entries are visited in time order when moving forwards and in reverse when moving backwards, so
  // that tweens of one property leave the value of the one nearest the playhead.
  if (to >= from) {
    const bool inclusive = fresh_;
    fresh_ = false;
    for (std::size_t i = 0; i < entries_.size() && !killed; ++i) {
      Entry& e = entries_[i];
      if (e.tween) {
        move_child(*e.tween, e.at, to, callbacks);
      } else if (callbacks && (e.at > from || (inclusive && e.at >= from)) && e.at <= to) {
        run(e.callback);
      }
    }
  } else {
    for (std::size_t i = entries_.size(); i-- > 0 && !killed;) {
      Entry& e = entries_[i];
      if (e.tween) {
        move_child(*e.tween, e.at, to, callbacks);
      } else if (callbacks && e.at >= to && e.at < from) {
        run(e.callback);
      }
    }
  }
}

void SequenceCore::jump(double to) {
  // Sweeps silently from the opposite end, so the children are reset in the right order.
  seek(to > 0 ? 0 : duration, to, false);
  // Set after seek(), which clears the flag when moving forwards.
  fresh_ = to <= 0;
}

int SequenceCore::kill_nested(const Node& node, bool complete_first) {
  int n = 0;
  for (Entry& e : entries_) {
    if (!e.tween || e.tween->killed) continue;
    // A matching child counts once and its own children are not searched.
    if (e.tween->target == &node) {
      e.tween->kill(complete_first);
      ++n;
    } else {
      n += e.tween->kill_nested(node, complete_first);
    }
  }
  return n;
}

bool SequenceCore::has_nested_target(const Node& node) const {
  for (const Entry& e : entries_)
    if (e.tween && !e.tween->killed && (e.tween->target == &node || e.tween->has_nested_target(node))) return true;
  return false;
}

}  // namespace corv::detail

namespace corv {

Sequence Sequence::append(const Tween& tween) {
  if (seq_) {
    // Taken before add() lengthens the sequence: after appending 2 s and then 3 s, join() starts
    // at 2.
    seq_->last_start = seq_->duration;
    seq_->add(tween.core(), seq_->duration);
  }
  return *this;
}

Sequence Sequence::join(const Tween& tween) {
  if (seq_) seq_->add(tween.core(), seq_->last_start);
  return *this;
}

Sequence Sequence::insert(double at, const Tween& tween) {
  if (seq_) seq_->add(tween.core(), at);
  return *this;
}

Sequence Sequence::append_interval(double seconds) {
  if (seq_) {
    // extend() makes no such check itself.
    if (seq_->started) throw std::logic_error("a sequence cannot be changed once it has started");
    seq_->extend(std::max(0.0, seconds));
  }
  return *this;
}

Sequence Sequence::append_callback(std::function<void()> fn) {
  if (seq_) seq_->add_callback(std::move(fn), seq_->duration);
  return *this;
}

Sequence Sequence::insert_callback(double at, std::function<void()> fn) {
  if (seq_) seq_->add_callback(std::move(fn), at);
  return *this;
}

}  // namespace corv
