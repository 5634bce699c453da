/*
 * Turns a least finger size in points into canvas units and warns about colliders smaller than
 * that. The settings are read into a rule, the rule is converted for the scene's reference size,
 * and the node tree is walked with the result. A converted size of 0 means there is no rule, and
 * both the check and the larger-target query rely on that.
 */
#include "platform/content/target_sizes.h"

#include <algorithm>
#include <cmath>

#include "platform/content/content_check.h"
#include "platform/content/settings.h"
#include "platform/scene/collision.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace corv {

namespace {

// Rounds for the message only; the comparison uses the unrounded values, so a reported side can
// print the same as the limit.
std::string units(float v) { return std::to_string(static_cast<int>(std::lround(v))); }

// Walks the whole subtree without asking whether a node is active or a collider enabled, so parts
// that are hidden at the start are measured too.
void visit(const Node& node, float least, const TargetSizeRule& rule, std::vector<LoadProblem>& problems) {
  for (const auto& c : node.components()) {
    const auto* box = dynamic_cast<const BoxCollider*>(c.get());
    if (!box || box->overlap_only) continue;  // a drop socket: items are dragged onto it, never tapped
    const Vec2 size = world_size(*box, node.world_matrix());
    // Both sides must reach the limit. The list of accepted nodes is searched only for a box that
    // is too small.
    if ((size.x >= least && size.y >= least) || rule.accepts(node.path())) continue;
    LoadProblem p{kCheckedSceneFile, node.path(), "BoxCollider.size",
                  "a hit area of " + units(size.x) + " x " + units(size.y) + " canvas units is smaller than " +
                      units(rule.points) + " x " + units(rule.points) + " points (" + units(least) + " units) on a phone of " +
                      units(rule.phone.x) + " x " + units(rule.phone.y) + " points: make it larger or list it in the settings' small_targets"};
    p.error = false;
    problems.push_back(std::move(p));
  }
  for (const auto& child : node.children()) visit(*child, least, rule, problems);
}

}  // namespace

// The smaller ratio is the letterbox scale. For 44 points, a phone of 844 x 390 and a canvas of
// 1600 x 720, the ratios are 0.5275 and 0.5417, so the result is 44 / 0.5275, about 83.4 units.
// Any size that isn't positive gives 0, which also keeps the divisions valid.
float TargetSizeRule::canvas_units(Vec2 reference) const {
  if (points <= 0 || reference.x <= 0 || reference.y <= 0 || phone.x <= 0 || phone.y <= 0) return 0;
  return points / std::min(phone.x / reference.x, phone.y / reference.y);
}

bool TargetSizeRule::accepts(const std::string& node_path) const {
  return std::any_of(accepted.begin(), accepted.end(), [&](const std::string& a) {
    // The "/" after the prefix keeps siblings apart: "Room/Shelf" accepts "Room/Shelf/Cup" but not
    // "Room/Shelf2". The length test comes first so that the index is in range.
    return node_path == a || (node_path.size() > a.size() && node_path.starts_with(a) && node_path[a.size()] == '/');
  });
}

// Measures along the box's own axes, so rotation doesn't change the result as it would with
// world_bounds. With a = 0, b = 2, c = -2 and d = 0, a 40 x 20 box gives 80 x 40.
Vec2 world_size(const BoxCollider& box, const Affine2& node_world) {
  return {box.size.x * std::hypot(node_world.a, node_world.b), box.size.y * std::hypot(node_world.c, node_world.d)};
}

namespace {

TargetSizeRule measures(const Settings& settings) {
  TargetSizeRule rule;
  // A negative setting becomes 0, which switches the rule off.
  rule.points = std::max(0.0f, settings.get_float("min_target_points", 0));
  // Anything but an array of two numbers leaves the default phone in place.
  if (const Json* phone = settings.find("phone_points"); phone && phone->is_array() && phone->size() == 2 &&
                                                         (*phone)[0].is_number() && (*phone)[1].is_number())
    rule.phone = {(*phone)[0].get<float>(), (*phone)[1].get<float>()};
  rule.larger = settings.get_bool("larger_targets", false);
  return rule;
}

}  // namespace

TargetSizeRule target_size_rule(const Settings& settings) {
  TargetSizeRule rule = measures(settings);
  rule.accepted = settings.get_strings("small_targets");
  return rule;
}

// Asked on every pointer query: the rest of the rule is read only when larger targets are on.
float larger_target_units(const Settings& settings, Vec2 reference) {
  if (!settings.get_bool("larger_targets", false)) return 0.0f;
  // Still 0 when "min_target_points" is absent, even with larger targets on.
  return measures(settings).canvas_units(reference);
}

void check_target_sizes(Scene& scene, const Settings& settings, std::vector<LoadProblem>& problems) {
  const TargetSizeRule rule = target_size_rule(settings);
  const float least = rule.canvas_units(scene.scaler().reference_size);
  if (least > 0) visit(scene.root(), least, rule, problems);
}

}  // namespace corv
