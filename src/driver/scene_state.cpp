#include "driver/scene_state.h"

#include <cmath>
#include <cstdint>

#include "platform/base/log.h"
#include "platform/content/state_fields.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace corv {

namespace {
// Positions printed without float-to-double noise: 0.1f as 0.1, 200.0f as 200.
Json tidy(float v) {
  const double r = std::round(static_cast<double>(v) * 10000.0) / 10000.0;
  if (r == std::floor(r) && std::fabs(r) < 1e15) return Json(static_cast<std::int64_t>(r));
  return Json(r);
}
}  // namespace

Json node_state_json(const Node& node) {
  Json j;
  j["name"] = node.name;
  j["active"] = node.active_self();
  j["position"] = {tidy(node.local_position.x), tidy(node.local_position.y), tidy(node.local_position.z)};
  Json components = Json::array();
  for (const auto& c : node.components())
    if (!c->destroyed()) components.push_back(c->class_name());
  j["components"] = std::move(components);
  Json children = Json::array();
  for (const auto& ch : node.children())
    if (!ch->destroyed()) children.push_back(node_state_json(*ch));
  j["children"] = std::move(children);
  return j;
}

void add_engine_state_fields(StateFields& fields, Scene& scene) {
  fields.add("frame", [&scene] { return Json(scene.frame_count()); });
  fields.add("time", [&scene] { return Json(std::round(scene.time() * 1e6) / 1e6); });
  fields.add("log_count", [&scene] { return Json(scene.log().lines().size()); });
}

Json scene_state_json(Scene& scene, const StateFields& engine, const StateFields* game) {
  Json j = engine.snapshot();
  if (game)
    for (const auto& f : game->all()) j[f.name] = f.value();
  j["tree"] = node_state_json(scene.root());
  return j;
}

}  // namespace corv
