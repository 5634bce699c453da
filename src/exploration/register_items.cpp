/*
 * Ties the zoom, collecting and inventory classes to the text names by which the rest of the
 * program reaches them. The one public function hands each part of the registration to its own
 * step: component classes with their fields and handlers, content checks, and state fields. The
 * component step stores only names and member pointers, so no component is created here. The state
 * fields are small functions that look into the scene when they are called, so they report the
 * state of that moment and not of registration.
 */
#include "exploration/register_items.h"

#include "core/Global.h"
#include "exploration/Container_Zoom.h"
#include "exploration/HitScript.h"
#include "exploration/Inventory_Script.h"
#include "exploration/Object_Collect.h"
#include "exploration/Zoom_Touch.h"
#include "exploration/box_add.h"
#include "exploration/item_checks.h"
#include "platform/content/content_check.h"
#include "platform/content/game_registration.h"
#include "platform/content/state_fields.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene.h"

namespace corv {

// Both tables use the text "None", each for its own enum, so a text has a meaning only together
// with the enum type it is read for.
CORV_ENUM_NAMES(effectz, {"None", effectz::None}, {"Thunder1", effectz::Thunder1}, {"BlueStar", effectz::BlueStar},
                {"Ground", effectz::Ground}, {"Blast", effectz::Blast})
CORV_ENUM_NAMES(MyEnum, {"None", MyEnum::None}, {"Top", MyEnum::Top}, {"Bottom", MyEnum::Bottom},
                {"Left", MyEnum::Left}, {"Right", MyEnum::Right})

namespace {

// The member pointers are checked when compiling, but the quoted names are plain text. A changed
// class or handler name still builds, and lookups by the old name then find nothing, as in
// component_named and call_entry. Change a name together with its callers and scene data.
void register_item_components(ComponentRegistry& registry) {
  registry.add<Zoom_Touch>("Zoom_Touch")
      .field("seen_true", &Zoom_Touch::seen_true)
      .field("zoom_end_conditions", &Zoom_Touch::zoom_end_conditions)
      .field("solved_zoom", &Zoom_Touch::solved_zoom)
      .field("char_scale", &Zoom_Touch::char_scale)
      .field("hide_show_time", &Zoom_Touch::hide_show_time)
      .field("quick_object_show", &Zoom_Touch::quick_object_show)
      .field("zoom_num", &Zoom_Touch::zoom_num)
      .field("hide_arr", &Zoom_Touch::hide_arr)
      .field("show_arr", &Zoom_Touch::show_arr)
      .handler("hide_show_fun", &Zoom_Touch::hide_show_fun)
      .handler("hide_show_time_fun", &Zoom_Touch::hide_show_time_fun)
      .handler("game_complete_fun", &Zoom_Touch::game_complete_fun)
      .handler("congrts_page", &Zoom_Touch::congrts_page);
  // The ten views are separate fields, not a list, so an eleventh needs a new member as well as a
  // line here.
  registry.add<Container_Zoom>("Container_Zoom")
      .field("inner1", &Container_Zoom::inner1)
      .field("inner2", &Container_Zoom::inner2)
      .field("inner3", &Container_Zoom::inner3)
      .field("inner4", &Container_Zoom::inner4)
      .field("inner5", &Container_Zoom::inner5)
      .field("inner6", &Container_Zoom::inner6)
      .field("inner7", &Container_Zoom::inner7)
      .field("inner8", &Container_Zoom::inner8)
      .field("inner9", &Container_Zoom::inner9)
      .field("inner10", &Container_Zoom::inner10);
  registry.add<Object_Collect>("Object_Collect")
      .field("appear_effect", &Object_Collect::appear_effect)
      .field("iobj_remove", &Object_Collect::iobj_remove)
      .field("iobj_conditions", &Object_Collect::iobj_conditions)
      .field("target", &Object_Collect::target)
      .handler("obj_showing_fun1", &Object_Collect::obj_showing_fun1)
      .handler("obj_showing_fun2", &Object_Collect::obj_showing_fun2);
  // Only handlers are registered for this class; none of its data gets a field name.
  registry.add<box_add>("box_add")
      .handler("add_btn1", &box_add::add_btn1)
      .handler("add_btn", &box_add::add_btn)
      .handler("add_fun", &box_add::add_fun)
      .handler("clk_enab_fun", &box_add::clk_enab_fun)
      .handler("i_remove", &box_add::i_remove);
  // The names game_complete_fun and congrts_page are also registered for Zoom_Touch. Each class
  // binds its own method, so the component that is addressed decides which one runs.
  registry.add<Inventory_Script>("Inventory_Script")
      .field("drag_val", &Inventory_Script::drag_val)
      .field("dragging", &Inventory_Script::dragging)
      .field("offset", &Inventory_Script::offset)
      .field("hitted", &Inventory_Script::hitted)
      .field("hit_node", &Inventory_Script::hit_node)
      .field("board", &Inventory_Script::board)
      .field("hit", &Inventory_Script::hit)
      .field("hit_complete", &Inventory_Script::hit_complete)
      .field("repeat_hit", &Inventory_Script::repeat_hit)
      .handler("repeat_inv_fun", &Inventory_Script::repeat_inv_fun)
      .handler("game_complete_fun", &Inventory_Script::game_complete_fun)
      .handler("congrts_page", &Inventory_Script::congrts_page);
  // hide_show and hide_show_fun are two different handlers, and a call with the shorter name does
  // not reach the longer one.
  registry.add<HitScript>("HitScript")
      .field("hit_arr", &HitScript::hit_arr)
      .field("hide_arr", &HitScript::hide_arr)
      .field("show_arr", &HitScript::show_arr)
      .field("Panel_Active", &HitScript::Panel_Active)
      .field("Hit_Type", &HitScript::Hit_Type)
      .field("Animation_Time", &HitScript::Animation_Time)
      .field("Saw_Another_Hint", &HitScript::Saw_Another_Hint)
      .field("char_scale", &HitScript::char_scale)
      .field("Hit_move_type", &HitScript::Hit_move_type)
      .field("Board_val", &HitScript::Board_val)
      .handler("hide_show", &HitScript::hide_show)
      .handler("hide_show_fun", &HitScript::hide_show_fun)
      .handler("object_mc_visible_fun", &HitScript::object_mc_visible_fun)
      .handler("call_fun", &HitScript::call_fun);
}

void register_item_state_fields(StateFields& fields, Scene& scene) {
  // The functions below outlive this call, so they capture a pointer to the scene by value. The
  // scene must stay alive as long as the fields can be read.
  Scene* sc = &scene;
  // The item each box of the bar shows, oldest first: compare with inv_arr.
  fields.add("bar", [sc] {
    // Global is looked up again on every read. Without it, or while its Boxes is null, the field
    // is an empty list, so a reader gets a list in either case.
    const Global* g = sc->root().get_component<Global>();
    return Json(g && g->Boxes ? box_add::shown_items(*g->Boxes) : std::vector<int>{});
  });
  fields.add("game_end", [sc] { return Json(sc->store<Inventory_Script::Shared>().game_end); });
}

}  // namespace

// Each part of the registration may be null and is then left out without a message. State fields
// need both the registry and a scene, because their functions read from that scene.
void register_items(GameRegistration& r) {
  if (r.components) register_item_components(*r.components);
  if (r.checks) register_item_checks(*r.checks);
  if (r.state_fields && r.scene) register_item_state_fields(*r.state_fields, *r.scene);
}

}  // namespace corv
