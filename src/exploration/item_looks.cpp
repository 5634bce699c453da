/*
 * Shared helpers that change how nodes look and respond, and the switch to the completion page.
 * The helpers pass over a missing child, component or effect, while show_completion_page requires
 * its nodes to exist.
 */
#include "exploration/item_looks.h"

#include "core/Custom_Script.h"
#include "core/Global.h"
#include "platform/anim/animator.h"
#include "platform/anim/particle_effect.h"
#include "platform/scene/collision.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/services/app_services.h"
#include "platform/widgets/sprite_renderer.h"

namespace corv {

// Hiding comes first, so a node in both lists ends up active. Null entries are skipped.
void hide_then_show(const std::vector<Node*>& hide, const std::vector<Node*>& show) {
  for (Node* n : hide)
    if (n) n->set_active(false);
  for (Node* n : show)
    if (n) n->set_active(true);
}

bool set_child_active(Node& parent, std::string_view path, bool active) {
  Node* child = parent.find(path);
  if (child) child->set_active(active);
  return child != nullptr;
}

void set_collider_enabled(Node& node, bool enabled) {
  if (auto* collider = node.get_component<BoxCollider>()) collider->set_enabled(enabled);
}

void set_sprite_drawn(Node& node, bool drawn) {
  if (auto* sprite = node.get_component<SpriteRenderer>()) sprite->set_enabled(drawn);
}

bool has_animation(const Node& node) {
  const auto* animator = node.get_component<Animator>();
  return animator && !animator->clips.empty();
}

// False means that nothing started, which lets the caller fall back: Zoom_Touch::hide_show_fun
// then hides the panel itself.
bool play_animation(Node& node) {
  auto* animator = node.get_component<Animator>();
  return animator && animator->play();
}

void play_hit_effect(Global& g, Vec3 at) {
  ParticleEffect* effect = g.Custom_Script ? g.Custom_Script->hit_eff : nullptr;
  if (!effect) return;
  // Placed before it plays, so that the effect starts at the hit and not where it last was.
  effect->node().set_world_position(at);
  effect->play();
}

void show_completion_page(Global& g) {
  Node& root = g.node().root();
  Global::Shared& s = g.S();
  for (const char* name : {"Box", "complete", "inventory"}) root.require(name).set_active(false);
  root.require("Bg" + std::to_string(s.current_bg)).set_active(false);
  AppServices* app = g.scene().services().app;
  // Without an app service the platform counts as not Android, and "GameComplete" is shown.
  const bool android = app && app->platform() == PlatformKind::android;
  root.require(android ? "AndroidComplete" : "GameComplete").set_active(true);
  s.mouse_enabled = true;
}

}  // namespace corv
