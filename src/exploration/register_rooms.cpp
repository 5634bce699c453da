/*
 * Makes the title, menu, banner, background, click and door classes known by name and adds their
 * checks and state fields. Registration stores member pointers; the objects themselves are made
 * elsewhere. The state fields read values that the classes keep once per scene through their
 * shared() functions, so no particular node has to be found first.
 */
#include "exploration/register_rooms.h"

#include "exploration/Banner_Script.h"
#include "exploration/Bg_Enter.h"
#include "exploration/Bgmove.h"
#include "exploration/Click_fun.h"
#include "exploration/Door_script.h"
#include "exploration/Menu_Script.h"
#include "exploration/Title.h"
#include "exploration/room_checks.h"
#include "platform/content/game_registration.h"
#include "platform/content/state_fields.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene.h"

namespace corv {

namespace {

void add_components(ComponentRegistry& c) {
  c.add<Title>("Title")
      .handler("inst_fun", &Title::inst_fun)
      .handler("alert_cancel_fun", &Title::alert_cancel_fun)
      .handler("play_fun", &Title::play_fun)
      .handler("resume_fun", &Title::resume_fun)
      .handler("MouseDown", &Title::MouseDown);
  c.add<Menu_Script>("Menu_Script")
      .handler("clk_enab_fun", &Menu_Script::clk_enab_fun)
      .handler("menu_closed", &Menu_Script::menu_closed);
  c.add<Banner_Script>("Banner_Script").handler("close_title_banner", &Banner_Script::close_title_banner);
  // Background numbers and the seen_true text are plain data here. The room checks registered
  // below test them against the scene.
  c.add<Bg_Enter>("Bg_Enter")
      .field("left_bg_num", &Bg_Enter::left_bg_num)
      .field("right_bg_num", &Bg_Enter::right_bg_num)
      .field("left_bg_rot", &Bg_Enter::left_bg_rot)
      .field("right_bg_rot", &Bg_Enter::right_bg_rot)
      .field("seen_true", &Bg_Enter::seen_true);
  c.add<Bgmove>("Bgmove").handler("clk_enab_fun", &Bgmove::clk_enab_fun);
  c.add<Click_fun>("Click_fun").handler("clk_enab_fun", &Click_fun::clk_enab_fun);
  // hide_show_fun is a handler name of Zoom_Touch and HitScript too. If a node carries more than
  // one of these, call_entry_on_node runs the first in component order.
  c.add<Door_script>("Door_script")
      .field("door_val", &Door_script::door_val)
      .field("move_clip", &Door_script::move_clip)
      .field("moveX", &Door_script::moveX)
      .field("moveY", &Door_script::moveY)
      .field("Animation_Time", &Door_script::Animation_Time)
      .field("zooming", &Door_script::zooming)
      .field("saw_another_hint", &Door_script::saw_another_hint)
      .field("iobj_remove", &Door_script::iobj_remove)
      .field("open_eff", &Door_script::open_eff)
      .field("hide_arr", &Door_script::hide_arr)
      .field("show_arr", &Door_script::show_arr)
      .handler("hide_show_fun", &Door_script::hide_show_fun);
}

void add_state_fields(StateFields& fields, Scene& scene) {
  // Captured by value in each function below, since the reference parameter ends with this call
  // while the functions live on.
  Scene* sc = &scene;
  fields.add("bgmove_enable", [sc] { return Json(Bgmove::shared(*sc).bgmove_enable); });
  fields.add("clk_enable", [sc] { return Json(Click_fun::shared(*sc).clk_enable); });
  fields.add("clk_enab", [sc] { return Json(Menu_Script::shared(*sc).clk_enab); });
  fields.add("alert_display", [sc] { return Json(Title::shared(*sc).alert_display); });
}

}  // namespace

// A caller may fill in only some parts, for example checks without state fields. A scene without a
// state field registry, or the reverse, adds no fields.
void register_rooms(GameRegistration& r) {
  if (r.components) add_components(*r.components);
  if (r.checks) add_room_checks(*r.checks);
  if (r.state_fields && r.scene) add_state_fields(*r.state_fields, *r.scene);
}

}  // namespace corv
