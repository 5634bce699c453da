/*
 * Plays one clip at a time by keeping an index into `clips` and a clock. play() finds the clip by
 * name, resets the clock and applies time 0; on_update() then advances the clock by the scaled
 * frame time and applies the clip there, wrapping or ending at its length. An index outside the
 * list means nothing is playing.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace corv {

const AnimationClip* Animator::find(std::string_view name) const {
  for (const auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

const AnimationClip* Animator::current() const { return playing_ < clips.size() ? &clips[playing_] : nullptr; }

bool Animator::play(std::string_view name) {
  const AnimationClip* clip = find(name);
  if (!clip) {
    scene().log().warning("Animation on \"" + node().path() + "\": no clip \"" + std::string(name) + "\"");
    return false;
  }
  // An index, unlike the pointer, survives a reallocation of `clips`.
  playing_ = static_cast<std::size_t>(clip - clips.data());
  time_ = 0;
  clip->apply(node(), 0);
  return true;
}

bool Animator::play() {
  if (!default_clip.empty()) return play(default_clip);
  if (clips.empty()) return false;
  return play(clips.front().name);
}

void Animator::stop() { playing_ = npos; }

float Animator::normalized_time() const {
  const AnimationClip* clip = current();
  if (!clip || clip->length <= 0) return 0;
  return std::clamp(time_ / clip->length, 0.0f, 1.0f);
}

void Animator::on_enable() {
  if (play_automatically && !clips.empty()) play();
}

void Animator::on_update() {
  const AnimationClip* clip = current();
  if (!clip) return;
  time_ += static_cast<float>(scene().delta_time()) * speed;
  if (time_ < clip->length) {
    clip->apply(node(), time_);
    return;
  }
  if (clip->loop && clip->length > 0) {
    // Keeps the overshoot: length 2 and time 2.3 continue at 0.3.
    time_ = std::fmod(time_, clip->length);
    clip->apply(node(), time_);
    return;
  }
  time_ = clip->length;
  clip->apply(node(), clip->length);
  // Cleared before the callbacks run, so a clip that one of them starts is not stopped here.
  playing_ = npos;
  const std::string name = clip->name;  // a callback may change the clips
  const auto fns = on_complete_;
  for (const auto& fn : fns) fn(name);
}

}  // namespace corv
