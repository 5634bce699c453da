#pragma once
// Hit areas as a phone shows them. The canvas is letterboxed into the phone's screen held sideways, so
// a canvas unit is min(phone width / canvas width, phone height / canvas height) points; a target
// whose collider is smaller than `points` a side there is hard to hit with a finger. The content's
// settings say how small a target may be ("min_target_points", none when absent), on which phone
// ("phone_points", [844, 390] by default: a 6.1-inch phone, 0.54 points a canvas unit, so 44 points
// are 81 units), which small targets are accepted as they are ("small_targets": node paths, each with
// what is under it), and whether a tap near a small target takes it ("larger_targets").
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/content/scene_loader.h"

namespace corv {

class BoxCollider;
class Scene;
class Settings;

struct TargetSizeRule {
  float points = 0;  // the least side of a hit area, in points; 0: no rule
  Vec2 phone{844, 390};
  bool larger = false;
  std::vector<std::string> accepted;

  // `points` in units of a canvas of `reference` size shown on the phone.
  float canvas_units(Vec2 reference) const;
  bool accepts(const std::string& node_path) const;
};

TargetSizeRule target_size_rule(const Settings& settings);
// The least side of a target in world units of a canvas of `reference` size when the settings ask for
// larger targets, else 0.
float larger_target_units(const Settings& settings, Vec2 reference);
// A collider's size in world units, given its node's world matrix.
Vec2 world_size(const BoxCollider& box, const Affine2& node_world);

// A warning for each collider that takes taps and is smaller than the rule allows.
void check_target_sizes(Scene& scene, const Settings& settings, std::vector<LoadProblem>& problems);

}  // namespace corv
