/*
 * Describes a scene as JSON, either as one whole document or as a single property of a node. The
 * add_ functions register closures that read the scene or the key focus when they are called, so
 * both objects must outlive the StateFields. node_state_json walks the tree recursively, and
 * scene_state_json joins that tree with the engine's and the game's fields. Numbers from node
 * transforms pass through tidy, and destroyed components count as absent.
 */
#include "driver/scene_state.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/base/log.h"
#include "platform/content/state_fields.h"
#include "platform/scene/collision.h"
#include "platform/scene/key_focus.h"
#include "platform/scene/node.h"
#include "platform/scene/property.h"
#include "platform/scene/scene.h"
#include "platform/widgets/sprite_renderer.h"
#include "platform/widgets/text_label.h"
#include "platform/widgets/ui_image.h"

namespace corv {

namespace {
// Positions printed without float-to-double noise: 0.1f as 0.1, 200.0f as 200.
Json tidy(float v) {
  const double r = std::round(static_cast<double>(v) * 10000.0) / 10000.0;
  // Whole values become integers. The 1e15 bound keeps the cast within int64 and also turns
  // infinity away, which equals its own floor.
  if (r == std::floor(r) && std::fabs(r) < 1e15) return Json(static_cast<std::int64_t>(r));
  return Json(r);
}

Json tidy(const Vec3& v) { return Json::array({tidy(v.x), tidy(v.y), tidy(v.z)}); }

template <class T>
T* live_component(const Node& node) {
  T* c = node.get_component<T>();
  return c && !c->destroyed() ? c : nullptr;
}

// A node that has both components reports the SpriteRenderer's sprite.
const SpriteRef* sprite_of(const Node& node) {
  if (auto* s = live_component<SpriteRenderer>(node)) return &s->sprite;
  if (auto* i = live_component<UiImage>(node)) return &i->sprite;
  return nullptr;
}

// This list drives both the script's property names and the dump. A name added here also needs a
// branch in property_field, or it would report the id.
constexpr std::string_view kPropertyFields[] = {"val", "pro", "pos", "row", "col", "have_box", "id"};

Json property_field(const Property& p, std::string_view name) {
  if (name == "val") return p.val;
  if (name == "pro") return p.pro;
  if (name == "pos") return p.pos;
  if (name == "row") return p.row;
  if (name == "col") return p.col;
  if (name == "have_box") return p.have_box;
  // The fallback for every name not matched above, so callers must check the name first.
  return p.id;
}

}  // namespace

bool is_node_property(std::string_view prop) {
  for (std::string_view p : {"active", "text", "sprite", "scale", "position"})
    if (prop == p) return true;
  for (std::string_view p : kPropertyFields)
    if (prop == p) return true;
  return false;
}

std::optional<Json> node_property_json(const Node& node, std::string_view prop, std::string& problem) {
  // This is the state in the hierarchy, while node_state_json gives the node's own flag. A node
  // switched on under an inactive parent is false here and true there.
  if (prop == "active") return Json(node.active_in_hierarchy());
  if (prop == "position") return tidy(node.local_position);
  if (prop == "scale") return tidy(node.local_scale);
  if (prop == "text") {
    if (auto* t = live_component<TextLabel>(node)) return Json(t->text);
    problem = "no Text on it";
    return std::nullopt;
  }
  if (prop == "sprite") {
    if (const SpriteRef* s = sprite_of(node)) return Json(s->path());
    problem = "no Sprite or Image on it";
    return std::nullopt;
  }
  // All remaining names are taken as Property fields, so is_node_property should have accepted
  // `prop` before this call.
  if (auto* p = live_component<Property>(node)) return property_field(*p, prop);
  problem = "no Property on it";
  return std::nullopt;
}

Json node_state_json(const Node& node) {
  Json j;
  j["name"] = node.name;
  j["active"] = node.active_self();
  j["position"] = tidy(node.local_position);
  j["scale"] = tidy(node.local_scale);
  Json components = Json::array();
  for (const auto& c : node.components())
    if (!c->destroyed()) components.push_back(c->class_name());
  j["components"] = std::move(components);
  if (auto* t = live_component<TextLabel>(node)) j["text"] = t->text;
  // A sprite reference that tests false leaves the key out, whereas node_property_json still
  // answers with its path.
  if (const SpriteRef* sp = sprite_of(node); sp && *sp) j["sprite"] = sp->path();
  if (auto* p = live_component<Property>(node)) {
    Json fields;
    for (std::string_view f : kPropertyFields) fields[std::string(f)] = property_field(*p, f);
    j["property"] = std::move(fields);
  }
  // A destroyed child is left out together with everything below it.
  Json children = Json::array();
  for (const auto& ch : node.children())
    if (!ch->destroyed()) children.push_back(node_state_json(*ch));
  j["children"] = std::move(children);
  return j;
}

void add_engine_state_fields(StateFields& fields, Scene& scene) {
  fields.add("frame", [&scene] { return Json(scene.frame_count()); });
  // Rounded to microseconds, so 1.23456789 is reported as 1.234568.
  fields.add("time", [&scene] { return Json(std::round(scene.time() * 1e6) / 1e6); });
  fields.add("log_count", [&scene] { return Json(scene.log().lines().size()); });
  fields.add("notice", [&scene] { return Json(scene.notice().text()); });
}

void add_focus_state_fields(StateFields& fields, Scene& scene, KeyFocus& focus) {
  // The path of a collider's node, "" for none (or one no longer live).
  const auto path_of = [&scene](const BoxCollider* box) {
    // The focus may still hold a collider that is gone, so the pointer is only compared with the
    // live ones and is not dereferenced until it is found among them.
    const std::vector<BoxCollider*> live = scene.live_colliders();
    return Json(box && std::find(live.begin(), live.end(), box) != live.end() ? box->node().path() : "");
  };
  // path_of is a local, so the closures take a copy of it; a reference would dangle once this
  // function returns.
  fields.add("focus", [&scene, &focus, path_of] { return focus.shown() ? path_of(focus.focused()) : Json(""); });
  fields.add("focus_chosen", [&focus, path_of] { return path_of(focus.chosen()); });
  fields.add("focus_order", [&scene, &focus] {
    Json out = Json::array();
    for (const BoxCollider* box : focus.order(scene)) out.push_back(box->node().path());
    return out;
  });
}

Json scene_state_json(Scene& scene, const StateFields& engine, const StateFields* game) {
  // Later writes win: a game field replaces an engine field of the same name, and "tree" replaces
  // either.
  Json j = engine.snapshot();
  if (game)
    for (const auto& f : game->all()) j[f.name] = f.value();
  j["tree"] = node_state_json(scene.root());
  return j;
}

}  // namespace corv
