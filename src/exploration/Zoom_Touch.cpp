/*
 * Opens a close-up view from a trigger in a room and, once its puzzle is solved, brings the room
 * back with the trigger changed. open_view records the trigger in the scene-wide current_zoom_mc;
 * the reveal methods read their settings from there, since they may run on another Zoom_Touch than
 * the one pressed. hide_show_fun leads to hide_show_time_fun by a timer, and for a trigger with a
 * non-zero char_scale also to game_complete_fun and then congrts_page. A view must have been
 * opened before the reveal is called.
 */
#include "exploration/Zoom_Touch.h"

#include <string>

#include "core/Custom_Script.h"
#include "core/Global.h"
#include "core/condition_list.h"
#include "exploration/item_looks.h"
#include "platform/anim/particle_effect.h"
#include "platform/content/content_error.h"
#include "platform/scene/collision.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/services/app_services.h"
#include "platform/widgets/sprite_renderer.h"

namespace corv {

namespace {

// std::to_string writes six decimals; the zeros at the end go first, then a bare point. 1.5 goes
// from "1.500000" to "1.5", and 100 from "100.000000" through "100." to "100".
std::string number_text(float value) {
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

Zoom_Touch::Shared& Zoom_Touch::ZS() const { return scene().store<Shared>(); }

// ---- set-up and cursor --------------------------------------------------------------------------

void Zoom_Touch::on_start() {
  zoom_num = number_after(node().name, 4);
  Global& g = global_of(node());
  // With its code_arr entry already set, the trigger takes its solved look and returns before a
  // collider could be added.
  if (checked_at(g.S().code_arr, zoom_num, "code_arr index")) {
    show_solved_look();
    return;
  }
  set_child_active(node(), "panel", true);
  set_child_active(node(), "object", false);
  if (!node().get_component<BoxCollider>()) {
    auto& collider = node().add_component<BoxCollider>();
    if (auto* sprite = node().get_component<SpriteRenderer>()) {
      const Rect r = sprite->local_rect();
      if (r.w > 0 && r.h > 0) collider.size = {r.w, r.h};
    }
  }
}

void Zoom_Touch::show_solved_look() {
  set_child_active(node(), "panel", false);
  set_child_active(node(), "object", true);
  set_collider_enabled(node(), false);
  hide_then_show(hide_arr, show_arr);
}

void Zoom_Touch::set_cursor(int image) {
  Global& g = global_of(node());
  if (g.Custom_Script) g.Custom_Script->set_cursor(image);
}

void Zoom_Touch::on_pointer_enter(const PointerEvent&) {
  if (!global_of(node()).S().menu_open) set_cursor(1);
}

void Zoom_Touch::on_pointer_exit(const PointerEvent&) {
  if (!global_of(node()).S().menu_open) set_cursor(0);
}

// ---- opening ------------------------------------------------------------------------------------

void Zoom_Touch::on_pointer_up(const PointerEvent&) {
  Global& g = global_of(node());
  Global::Shared& s = g.S();
  if (s.menu_open) return;
  g.SaveGame();
  if (!s.mouse_enabled || checked_at(s.code_arr, zoom_num, "code_arr index")) return;
  if (!seen_true.empty()) {
    for (const std::string& piece : split(seen_true, ',')) {
      checked_at(s.seen_arr, parse_int(piece, "seen_true entry"), "seen_arr index") = true;
      g.SaveGame();
    }
  }
  if (end_conditions_hold()) return;
  open_view();
}

// The test has a side effect: when the conditions hold, the trigger's collider goes off as well.
// An empty list counts as not met, which leaves the view free to open.
bool Zoom_Touch::end_conditions_hold() {
  solved_zoom = false;
  if (is_empty_list(zoom_end_conditions) || !global_of(node()).conditions_hold(zoom_end_conditions)) return false;
  scene().log().debug("disabledd");
  solved_zoom = true;
  set_collider_enabled(node(), false);
  return true;
}

namespace {

// The live particles of effects outside the zoom container (a reveal's sparks, an item's appearance)
// would be drawn over the view that opens: they are cleared.
void clear_effects_outside(Node& n, const Node& container) {
  // Returning here skips the container's whole subtree, so effects inside the views go on playing.
  if (&n == &container) return;
  if (auto* effect = n.get_component<ParticleEffect>(); effect && effect->is_playing()) effect->stop(true);
  for (const auto& child : n.children()) clear_effects_outside(*child, container);
}

}  // namespace

void Zoom_Touch::open_view() {
  Global& g = global_of(node());
  Global::Shared& s = g.S();
  if (!g.zoom_container) throw content_error("Global.zoom_container is not set");
  Node& root = node().root();
  Node& container = *g.zoom_container;
  // hide_show_fun finds the view to close by current_zoom and the trigger to change by
  // current_zoom_mc, so both are set here.
  s.current_zoom = zoom_num;
  s.zoom = true;
  ZS().current_zoom_mc = &node();
  scene().log().debug("zoom_num" + std::to_string(zoom_num));
  set_cursor(0);

  root.require("Menu").set_active(false);
  root.require("Bg" + std::to_string(s.current_bg)).set_active(false);
  root.require("inventory/left_arw").set_active(false);
  root.require("inventory/right_arw").set_active(false);
  Node& backdrop = container.require("bg");
  backdrop.set_active(true);

  AppServices* app = scene().services().app;
  if (app && app->platform() == PlatformKind::android) {
    float& factor = ZS().zoombg_scaleX;
    // Zero means not yet computed. The factor is taken once, from the backdrop's scale at the
    // first opening, because that scale is overwritten right after this block. With a scale of 150
    // and screen_fit 1.5 it is 15000 / 150 = 100; an ss_scale of 1.2 then gives an x scale of 120.
    if (factor == 0) {
      const float scale = backdrop.local_scale.x;
      factor = scale * 100 / (s.screen_fit * 100);
      scene().log().debug("...." + number_text(scale) + "..." + number_text(factor) + "...." + number_text(s.ss_scale));
    }
    backdrop.local_scale = {s.ss_scale * factor, s.ss_scale * 100, s.ss_scale * 100};
  } else {
    backdrop.local_scale = {s.ss_scale * 100, s.ss_scale * 100, s.ss_scale * 100};
  }
  container.require("zoom_close").set_active(true);
  container.require("zoom" + std::to_string(zoom_num)).set_active(true);
  clear_effects_outside(root, container);
}

// ---- the success reveal -------------------------------------------------------------------------

Zoom_Touch& Zoom_Touch::current_trigger() const {
  // The reveal steps look the trigger up afresh, as timers pass between them; one that is
  // destroyed or was never recorded raises content_error.
  Node* trigger = ZS().current_zoom_mc;
  Zoom_Touch* zt = trigger && !trigger->destroyed() ? trigger->get_component<Zoom_Touch>() : nullptr;
  if (!zt) throw content_error("no zoom trigger has opened a view");
  return *zt;
}

void Zoom_Touch::hide_show_fun() {
  Global& g = global_of(node());
  Global::Shared& s = g.S();
  Zoom_Touch& current = current_trigger();
  Node& trigger = current.node();
  Node& root = node().root();
  if (!g.zoom_container) throw content_error("Global.zoom_container is not set");
  Node& container = *g.zoom_container;

  root.require("Menu").set_active(true);
  container.require("bg").set_active(false);
  container.require("zoom_close").set_active(false);
  container.require("zoom" + std::to_string(s.current_zoom)).set_active(false);
  root.require("Bg" + std::to_string(s.current_bg)).set_active(true);

  g.open_eff_fun(&trigger);
  set_collider_enabled(trigger, false);
  // A panel with an animation plays it and stays active until hide_show_time_fun hides it; one
  // without is hidden at once.
  if (Node* panel = trigger.find("panel"))
    if (!play_animation(*panel)) panel->set_active(false);

  if (current.char_scale != 0) {
    // The game is over: input stays off until the completion page, whatever the puzzle re-enables.
    ZS().final_reveal = true;
    s.mouse_enabled = false;
    // Runs under a name so that congrts_page can cancel it.
    invoke_fn(
        "hold_input", [this] { global_of(node()).S().mouse_enabled = false; }, 0, 0);
    // game_complete_fun adds 2 seconds of its own, so the completion page comes 5 seconds after
    // the reveal.
    invoke("game_complete_fun", 3);
  }
  invoke("hide_show_time_fun", current.hide_show_time);
  if (current.quick_object_show) set_child_active(trigger, "object", true);
}

void Zoom_Touch::hide_show_time_fun() {
  Zoom_Touch& current = current_trigger();
  set_child_active(current.node(), "object", true);
  set_child_active(current.node(), "panel", false);
  hide_then_show(current.hide_arr, current.show_arr);
}

// ---- the end of the game ------------------------------------------------------------------------

void Zoom_Touch::game_complete_fun() {
  Global& g = global_of(node());
  Zoom_Touch& current = current_trigger();
  g.Play_Sound("Gameover_snd");
  Node& complete = node().root().require("complete");
  // The banner's resting place is read before it is moved onto the trigger; from there it grows
  // and flies back to this x and y, ending at z 0.
  const Vec3 home = complete.local_position;
  complete.set_active(true);
  complete.set_world_position(current.node().world_position());
  complete.local_scale = {0, 0, 0};
  Node& character = current.node().require("char");
  character.set_active(true);
  const float cs = current.char_scale;
  scene().tweens().scale(character, {cs, cs, cs}, 0.5);
  scene().tweens().local_move(complete, {home.x, home.y, 0}, 1);
  scene().tweens().scale(complete, {100, 100, 100}, 1);
  invoke("congrts_page", 2);
}

void Zoom_Touch::congrts_page() {
  // The hold must end first, since show_completion_page enables input and a hold still running
  // would switch it off again.
  cancel_invoke("hold_input");
  ZS().final_reveal = false;
  show_completion_page(global_of(node()));
}

}  // namespace corv
