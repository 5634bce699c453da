/*
 * Handles a press and release on a named control and runs the action its name selects. A press
 * takes clk_enable, which is shared by the controls of the scene; the release needs it, closes
 * mouse_enabled, runs route, and lets timers open the gate again before saving. close_view undoes
 * zoom and inner views one layer at a time.
 */
#include "exploration/Click_fun.h"

#include <string>

#include "core/Global.h"
#include "exploration/room_calls.h"
#include "platform/content/settings.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/services/audio.h"

namespace corv {

Click_fun::Shared& Click_fun::shared(Scene& scene) { return scene.store<Shared>(); }

void Click_fun::on_start() {
  (void)global_of(node());
  temp_scale = node().local_scale;
}

// Looked up on the parent, so a key belongs to a lock by being its direct child.
Component* Click_fun::number_lock() const { return component_named(node().parent(), "NumberLock"); }

void Click_fun::show_glow(bool shown) {
  if (Node* glow = node().find_child("glow")) glow->set_active(shown);
}

// The glow comes before the checks, so even a refused press lights up; the release likewise clears
// it first.
void Click_fun::on_pointer_down(const PointerEvent&) {
  show_glow(true);
  Global::Shared& s = global_of(node()).S();
  if (s.menu_open) return;
  scene().log().debug(std::string("click_fun") + bool_text(s.mouse_enabled));
  Shared& c = shared(scene());
  // clk_enable stays 1 from an accepted press until clk_enab_fun runs, so a second control pressed
  // meanwhile is ignored.
  if (c.clk_enable != 0 || !s.mouse_enabled) return;
  // Must be read before the shrink starts, since the release scales back to this value.
  temp_scale = node().local_scale;
  c.clk_enable = 1;
  if (number_lock()) return;
  scene().tweens().scale(node(), pressed_scale(node().local_scale), 0.1);
}

void Click_fun::on_pointer_up(const PointerEvent&) {
  show_glow(false);
  Global& g = global_of(node());
  Global::Shared& s = g.S();
  if (shared(scene()).clk_enable != 1 || !s.mouse_enabled) return;
  // Closed before route runs, so another release is refused while this one is being handled.
  s.mouse_enabled = false;
  if (!number_lock()) scene().tweens().scale(node(), temp_scale, 0.1);
  route();
  g.invoke("mouse_enab_fun", kGateTime);
  // Until this fires 0.2 s later, no new press is accepted.
  invoke("clk_enab_fun", kGateTime);
  // Saved after route, so that the save holds what the action changed.
  g.SaveGame();
}

void Click_fun::route() {
  Global& g = global_of(node());
  const std::string& name = node().name;
  const PlatformKind platform = platform_of(scene());
  // These names are tested before the lock, so a control called one of them is not passed to a
  // number lock.
  if (name == "ipanel_down" || name == "ipanel_up" || name == "pop_up_btn") {
    node().local_scale = {1, 1, 1};
    g.Play_Sound("Clk_snd");
    if (name == "ipanel_down")
      g.down_arw_fun();
    else if (name == "ipanel_up")
      g.up_arw_fun();
    else
      call_entry(scene(), &g, "Global", "popup_open");
  } else if (Component* lock = number_lock()) {
    // The lock is given the pressed node, which tells it the key.
    lock->call_handler("click_fun", HandlerArg{&node()});
  } else if (name == "zoom_close") {
    close_view();
  } else if (name == "share") {
    g.Play_Sound("Clk_snd");  // sharing is not offered
  } else if (name == "Web_logo") {
    const Settings* settings = scene().services().settings;
    open_address(scene(), settings ? settings->get_string("maker_site_url", "") : "", "the maker's site (maker_site_url)");
  } else if (name == "Android_link") {
    open_address(scene(), g.android, "Global.android");
  } else if (name == "Walkthrough") {
    if (platform == PlatformKind::web) {
      call_entry(scene(), &g, "Global", "play_web_ad");
      open_address(scene(), g.walkthrough, "Global.walkthrough");
    } else if (platform == PlatformKind::android) {
      call_entry(scene(), g.EMP_Script, "EMP_Script", "ShowRewardedAds");
    } else {
      open_address(scene(), g.walkthrough, "Global.walkthrough");  // no ads on the desktop
    }
  } else if (name == "sound") {
    toggle_sound();
  }
}

void Click_fun::toggle_sound() {
  Node& off = node().require("off");
  Audio* audio = scene().services().audio;
  // A visible "off" mark means the sound is paused: then resume is true, the audio runs again and
  // the mark is hidden. The mark switches even without an audio service.
  const bool resume = off.active_self();
  if (audio) audio->set_paused(!resume);
  off.set_active(!resume);
}

void Click_fun::close_view() {
  Global& g = global_of(node());
  Global::Shared& s = g.S();
  scene().log().debug(std::string("zoom_close") + bool_text(s.zoom));
  g.Play_Sound("Clk_snd");
  Node& container = g.zoom_container ? *g.zoom_container : node().root();
  Node& canvas = g.Canvas ? *g.Canvas : node().root();
  const auto back_to_room = [&] {
    canvas.require("Menu").set_active(true);
    canvas.require("Bg" + std::to_string(s.current_bg)).set_active(true);
    container.require("bg").set_active(false);
    container.require("zoom_close").set_active(false);
  };
  // The inner view lies on top, so it closes first and uncovers the zoom view if one is open, else
  // the room. A second close then leaves the zoom view.
  if (s.inner_open) {
    if (s.zoom)
      container.require("zoom" + std::to_string(s.current_zoom)).set_active(true);
    else
      back_to_room();
    // Brings back the inventory picture that was hidden when the inner view opened; it is null if
    // that picture has since been destroyed.
    if (s.current_inner_box) s.current_inner_box->set_active(true);
    container.require("ibg").set_active(false);
    container.require("inner" + std::to_string(s.current_inner_num)).set_active(false);
    s.inner_open = false;
  } else {
    s.zoom = false;
    back_to_room();
    container.require("zoom" + std::to_string(s.current_zoom)).set_active(false);
  }
  container.require("ibg").set_active(false);
}

void Click_fun::clk_enab_fun() { shared(scene()).clk_enable = 0; }

}  // namespace corv
