#pragma once
// Built-in animation clips: key-frame tracks of position, scale, rotation, alpha and sprite on the
// animated node or a node below it. Numeric tracks interpolate linearly; sprite tracks step.
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/content/assets.h"

namespace corv {

class Node;

struct AnimationTrack {
  enum class Property { position, scale, rotation, alpha, sprite };
  Property property = Property::position;
  std::string path;               // below the animated node ("" for the node itself)
  std::vector<float> times;       // ascending, seconds
  std::vector<Vec3> values;       // numeric properties (alpha in x), one per time
  std::vector<SpriteRef> sprites; // sprite property, one per time

  // The value at time t: held before the first and after the last key.
  Vec3 sample(float t) const;
  // The sprite of the last key at or before t (the first key before it); nullptr without keys.
  const SpriteRef* sprite_at(float t) const;
  // Writes the value at t to `target` (a sprite goes to its SpriteRenderer or UiImage).
  void apply(Node& target, float t) const;
};

struct AnimationClip {
  std::string name;
  float length = 1;  // seconds
  bool loop = false;
  std::vector<AnimationTrack> tracks;

  // Writes every track's value at time t to `root` and the nodes below it; missing paths are skipped.
  void apply(Node& root, float t) const;
};

}  // namespace corv
