/*
 * Ties the scene root and its companion script to the component registry and passes the core's
 * checks and state fields on to the same registration. register_core is the entry point: it looks
 * at which parts of the GameRegistration are set and runs only the matching steps. The component
 * step goes through register_core_components, which calls register_global first and then describes
 * Custom_Script itself. Each description is one chain that pairs a text name with a pointer to
 * member.
 */
#include "core/register_core.h"

#include "core/Custom_Script.h"
#include "core/Global.h"
#include "core/core_state_fields.h"
#include "core/game_checks.h"
#include "platform/anim/particle_effect.h"
#include "platform/content/game_registration.h"
#include "platform/scene/collision.h"
#include "platform/scene/component_registry.h"
#include "platform/widgets/text_label.h"

namespace corv {

// Ties two texts to their CursorMode values. An enumerator added to CursorMode gets no text until
// it is also listed here.
CORV_ENUM_NAMES(CursorMode, {"automatic", CursorMode::automatic}, {"force_software", CursorMode::force_software})

namespace {

// The text and the member pointer in each pair are independent. Renaming a C++ member makes the
// compiler demand a new pointer but leaves the registered text as it was, so the two can drift
// apart without an error.
void register_global(ComponentRegistry& registry) {
  // Global has a data member that is itself called Custom_Script. The field of that name below is
  // this member, not the component type registered under the same text in
  // register_core_components.
  registry.add<Global>("Global")
      .field("Canvas", &Global::Canvas)
      .field("zoom_container", &Global::zoom_container)
      .field("Boxes", &Global::Boxes)
      .field("iBox", &Global::iBox)
      .field("tween_mc", &Global::tween_mc)
      .field("obj_coll_eff", &Global::obj_coll_eff)
      .field("BlueStar_eff", &Global::BlueStar_eff)
      .field("Prefab_Move_effect", &Global::Prefab_Move_effect)
      .field("testing_mc", &Global::testing_mc)
      .field("inst_txt", &Global::inst_txt)
      .field("instruction", &Global::instruction)
      .field("walkthrough", &Global::walkthrough)
      .field("android", &Global::android)
      .field("youtube", &Global::youtube)
      .field("testing", &Global::testing)
      .field("Custom_Script", &Global::Custom_Script)
      .field("Zoom_Touch", &Global::Zoom_Touch)
      .field("box_add", &Global::box_add)
      .field("EMP_Script", &Global::EMP_Script)
      .field("MyScreenShot", &Global::MyScreenShot)
      .field("popup_number", &Global::popup_number)
      .field("game_type", &Global::game_type)
      .handler("ResetData", &Global::ResetData)
      .handler("SaveGame", &Global::SaveGame)
      .handler("LoadGame", &Global::LoadGame)
      .handler("mouse_enab_fun", &Global::mouse_enab_fun)
      .handler("i_box_move_enab_fun", &Global::i_box_move_enab_fun)
      .handler("open_eff_fun", &Global::open_eff_fun)
      .handler("obj_col_eff_fun", &Global::obj_col_eff_fun)
      .handler("shake_effect", &Global::shake_effect)
      .handler("down_arw_fun", &Global::down_arw_fun)
      .handler("up_arw_fun", &Global::up_arw_fun)
      .handler("box_change_fun", &Global::box_change_fun)
      .handler("iobj_remove_fun", &Global::iobj_remove_fun)
      .handler("iobj_remove_global", &Global::iobj_remove_global)
      .handler("testing_disable", &Global::testing_disable)
      .handler("kiln_call", &Global::kiln_call)
      .handler("play_web_ad", &Global::play_web_ad)
      .handler("gd_ads_calling", &Global::gd_ads_calling)
      .handler("Play_Sound", &Global::Play_Sound)
      .handler("Stop_Sound", &Global::Stop_Sound)
      .handler("popup_open", &Global::popup_open)
      .handler("popup_close_fun", &Global::popup_close_fun)
      .handler("skip_ad_alert_show", &Global::skip_ad_alert_show)
      .handler("skip_adfun", &Global::skip_adfun);
}

}  // namespace

static void register_core_components(ComponentRegistry& registry) {
  register_global(registry);
  registry.add<Custom_Script>("Custom_Script")
      .field("box_sprite1", &Custom_Script::box_sprite1)
      .field("box_sprite2", &Custom_Script::box_sprite2)
      .field("box_sprite3", &Custom_Script::box_sprite3)
      .field("box_sprite4", &Custom_Script::box_sprite4)
      .field("box_sprite5", &Custom_Script::box_sprite5)
      .field("box_sprite6", &Custom_Script::box_sprite6)
      .field("cursor_arr", &Custom_Script::cursor_arr)
      .field("cursorMode", &Custom_Script::cursorMode)
      .field("hotSpot", &Custom_Script::hotSpot)
      .field("hit_eff", &Custom_Script::hit_eff)
      .field("open_eff", &Custom_Script::open_eff)
      .field("obj_col_eff", &Custom_Script::obj_col_eff)
      .field("colliders", &Custom_Script::colliders)
      .handler("set_cursor", &Custom_Script::set_cursor);
}

// The parts are optional and independent: a registration with only checks set gets the core checks
// and nothing else, and one with no parts set passes through unchanged.
void register_core(GameRegistration& r) {
  if (r.components) register_core_components(*r.components);
  if (r.checks) add_core_checks(*r.checks);
  // This step dereferences both pointers, so both must be set. With state_fields but no scene it
  // is skipped silently.
  if (r.state_fields && r.scene) add_core_state_fields(*r.state_fields, *r.scene);
}

}  // namespace corv
