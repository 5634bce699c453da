/*
 * Works out what each track says at a given time and writes it into the nodes. A clip finds each
 * track's target below the root, and the track then samples its keys and sets one property. No
 * playing time is kept here, so the caller supplies t and does any looping.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>

#include "platform/scene/node.h"
#include "platform/widgets/sprite_renderer.h"
#include "platform/widgets/ui_image.h"

namespace corv {

namespace {

// Index of the last key at or before t (0 when t lies before the first).
std::size_t key_at(const std::vector<float>& times, float t) {
  // Needs ascending times. For times 0, 1, 2 and t = 1 the search stops at 2, so the result is
  // index 1.
  const auto it = std::upper_bound(times.begin(), times.end(), t);
  return it == times.begin() ? 0 : static_cast<std::size_t>(it - times.begin()) - 1;
}

}  // namespace

Vec3 AnimationTrack::sample(float t) const {
  // Only complete time and value pairs count if the lists differ in length.
  const std::size_t n = std::min(times.size(), values.size());
  if (n == 0) return {};
  if (t <= times[0]) return values[0];
  if (t >= times[n - 1]) return values[n - 1];
  const std::size_t i = key_at(times, t);
  const float span = times[i + 1] - times[i];
  // Keys 10 at 1 s and 20 at 3 s give u = 0.25 at 1.5 s, so the value is 12.5.
  const float u = span > 0 ? (t - times[i]) / span : 1;
  return lerp(values[i], values[i + 1], u);
}

const SpriteRef* AnimationTrack::sprite_at(float t) const {
  const std::size_t n = std::min(times.size(), sprites.size());
  if (n == 0) return nullptr;
  // key_at searches all times, so the index is capped in case there are fewer sprites.
  return &sprites[std::min(key_at(times, t), n - 1)];
}

void AnimationTrack::apply(Node& target, float t) const {
  switch (property) {
    case Property::position: target.local_position = sample(t); break;
    case Property::scale: target.local_scale = sample(t); break;
    case Property::rotation: target.local_rotation = sample(t); break;
    case Property::alpha: target.color.a = sample(t).x; break;
    case Property::sprite:
      if (const SpriteRef* s = sprite_at(t)) {
        if (auto* r = target.get_component<SpriteRenderer>()) r->sprite = *s;
        else if (auto* img = target.get_component<UiImage>()) img->sprite = *s;
      }
      break;
  }
}

void AnimationClip::apply(Node& root, float t) const {
  for (const auto& track : tracks) {
    // Without keys, sample would return a default Vec3 and overwrite the node's own value.
    if (track.times.empty()) continue;
    Node* target = track.path.empty() ? &root : root.find(track.path);
    if (target) track.apply(*target, t);
  }
}

}  // namespace corv
