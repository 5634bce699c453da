/*
 * Turns presses on the in-game menu's buttons into actions: sliding the panel, opening the
 * walkthrough and switching music or effects. A press takes the scene-wide latch clk_enab, the
 * release acts on it, and clk_enab_fun frees it 0.3 seconds later, so two buttons can't be worked
 * at once. The release picks its action by the node's name. Opening sets menu_open at once, while
 * closing leaves it set until menu_closed runs after the slide.
 */
#include "exploration/Menu_Script.h"

#include <string>

#include "core/Global.h"
#include "exploration/room_calls.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace corv {

Menu_Script::Shared& Menu_Script::shared(Scene& scene) { return scene.store<Shared>(); }

namespace {

bool child_shown(const Node& button, const char* name) { return button.require(name).active_self(); }
void show_child(const Node& button, const char* name, bool shown) { button.require(name).set_active(shown); }

// The open menu draws (and takes taps) above the room arrows, which draw at order 10.
constexpr int kOverArrows = 20;
// Shifts the whole subtree by the same amount, so the order inside the menu is kept. The shift is
// relative, so the lift on opening needs its matching drop in menu_closed.
void lift(Node& n, int by) {
  n.sort_order += by;
  for (const auto& child : n.children()) lift(*child, by);
}

}  // namespace

void Menu_Script::on_pointer_down(const PointerEvent&) {
  Global::Shared& s = global_of(node()).S();
  Shared& m = shared(scene());
  scene().log().debug(std::string("click_fun") + bool_text(s.mouse_enabled));
  if (m.clk_enab != 0 || !s.mouse_enabled) return;
  // Taken before the shrink below starts, so that the release can tween back to the full size.
  m.temp_scale = node().local_scale;
  m.clk_enab = 1;
  if (node().name == "Walkthrough") scene().tweens().scale(node(), pressed_scale(node().local_scale), 0.1);
}

void Menu_Script::on_pointer_up(const PointerEvent&) {
  Global& g = global_of(node());
  Global::Shared& s = g.S();
  Shared& m = shared(scene());
  if (m.clk_enab != 1 || !s.mouse_enabled) return;
  const std::string& name = node().name;
  if (name == "setting_btn") settings_pressed();
  // settings_pressed runs first because it sets menu_open; the opening press therefore gets past
  // this check and has its latch released below.
  if (!s.menu_open) return;
  s.mouse_enabled = false;
  if (name == "Walkthrough") {
    // Only Android has rewarded ads; the web and the desktop open the walkthrough page.
    if (platform_of(scene()) == PlatformKind::android)
      call_entry(scene(), g.EMP_Script, "EMP_Script", "ShowRewardedAds");
    else
      open_address(scene(), g.walkthrough, "the walkthrough");
    scene().tweens().scale(node(), m.temp_scale, 0.1);
  } else if (name == "bg_sound") {
    if (child_shown(node(), "off")) {
      show_child(node(), "off", false);
      show_child(node(), "on", true);
      g.Play_Sound("Bg_snd");
    } else {
      show_child(node(), "on", false);
      show_child(node(), "off", true);
      g.Stop_Sound("Bg_snd");
    }
  } else if (name == "sfx_sound") {
    // Read once before either child changes; the sound flag and both pictures follow from it.
    const bool was_off = child_shown(node(), "off");
    s.vfx_sound = was_off;
    show_child(node(), "off", !was_off);
    show_child(node(), "on", was_off);
  }
  g.invoke("mouse_enab_fun", 0.3);
  invoke("clk_enab_fun", 0.3);
  g.SaveGame();
}

void Menu_Script::settings_pressed() {
  Global& g = global_of(node());
  Node& menu = node().root().require("Menu");
  g.Play_Sound("Clk_snd");
  if (child_shown(node(), "close")) {
    show_child(node(), "close", false);
    show_child(node(), "on", true);
    scene().tweens().local_move_x(menu, kClosedX, 0.3);
    invoke("menu_closed", 0.3);
  } else {
    g.S().menu_open = true;
    lift(menu, kOverArrows);
    scene().tweens().local_move_x(menu, kOpenX, 0.3);
    show_child(node(), "on", false);
    show_child(node(), "close", true);
    show_buttons(true);
  }
}

void Menu_Script::show_buttons(bool shown) {
  Node& menu = *node().parent();
  for (const char* name : {"Walkthrough", "sfx_sound", "bg_sound"}) menu.require(name).set_active(shown);
}

void Menu_Script::clk_enab_fun() { shared(scene()).clk_enab = 0; }

// Runs when the slide has ended, so the panel keeps its raised order and its buttons while still
// moving.
void Menu_Script::menu_closed() {
  global_of(node()).S().menu_open = false;
  lift(node().root().require("Menu"), -kOverArrows);
  show_buttons(false);
}

}  // namespace corv
