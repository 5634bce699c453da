/*
 * Manages a collectable item from its appearance to its pick-up. Items already flagged in obj_arr
 * are destroyed as the scene starts; others may appear once with an effect and then grow into
 * place. A press checks its preconditions, locks input, and hands the item to tween_mc, which
 * carries a picture of it towards the bar while the inventory list, the save and the bar are
 * updated.
 */
#include "exploration/Object_Collect.h"

#include <string>

#include "core/Global.h"
#include "exploration/box_add.h"
#include "platform/content/content_error.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace corv {

int Object_Collect::item_number() const { return number_after(node().name, 3); }

bool Object_Collect::drop_if_taken() {
  // The min keeps substr from throwing on a name shorter than three characters; "ob" logs an empty
  // rest.
  scene().log().debug("obj_start..." + node().name.substr(std::min<std::size_t>(3, node().name.size())));
  Global& g = global_of(node());
  if (!checked_at(g.S().obj_arr, item_number(), "obj_arr index")) return false;
  scene().destroy(node());
  return true;
}

void Object_Collect::on_create() { drop_if_taken(); }

void Object_Collect::on_start() {
  // Checked again after on_create so that a taken item does not go on to play its appearance
  // effect.
  if (drop_if_taken()) return;
  const int n = item_number();
  Global& g = global_of(node());
  // start_effect sets this flag and saves, so the appearance plays once and later starts leave the
  // item simply visible.
  if (checked_at(g.S().obj_eff_arr1, n, "obj_eff_arr1 index")) return;
  if (appear_effect == effectz::Thunder1) start_effect(g.obj_coll_eff, "obj_showing_fun1", 2.6);
  if (appear_effect == effectz::BlueStar) start_effect(g.BlueStar_eff, "obj_showing_fun2", 0);
}

void Object_Collect::start_effect(Node* effect_template, const char* grow_in_handler, double delay) {
  Global& g = global_of(node());
  if (!effect_template) throw content_error("Global has no template for the appearance effect");
  // The item stays hidden while the effect plays, so the delayed grow-in has to run on an inactive
  // node. grow_in makes it active again.
  node().set_active(false);
  Node& canvas = g.Canvas ? *g.Canvas : node().root();
  Node& effect = scene().instantiate(*effect_template, canvas);
  effect.set_world_position(node().world_position());
  effect.set_active(true);
  scene().log().debug("obj_enab");
  checked_at(g.S().obj_eff_arr1, item_number(), "obj_eff_arr1 index") = true;
  g.SaveGame();
  invoke(grow_in_handler, delay);
}

void Object_Collect::obj_showing_fun1() { grow_in(); }
void Object_Collect::obj_showing_fun2() { grow_in(); }

void Object_Collect::grow_in() {
  Node& item = node();
  item.set_active(true);
  const float y = item.local_position.y;
  const Vec3 s = item.local_scale;
  item.local_scale = {0, 0, 0};
  // Three sequences run side by side for scale, opacity and height. An item of scale (2, 2, 1)
  // starts at (0.6, 0.6, 1) and grows back in 0.7 seconds.
  TweenManager& tw = scene().tweens();
  const Vec3 small{0.3f * s.x, 0.3f * s.y, s.z};
  tw.sequence().append(tw.scale(item, small, 0)).append(tw.scale(item, small, 0)).append(tw.scale(item, s, 0.7));
  tw.sequence().append(tw.fade(item, 0.4f, 0)).append(tw.fade(item, 1, 0.4));
  // Half a world unit above its place, in the item's own units.
  const float parent_scale = item.parent() ? item.parent()->world_scale().y : 1;
  // Dividing by the parent's scale turns a world distance into local units: under a parent of
  // scale 2, half a world unit becomes a quarter. A scale of 0 is replaced by 1 to avoid dividing
  // by zero.
  const float lift = 0.5f * box_add::kWorldUnit / (parent_scale != 0 ? parent_scale : 1);
  tw.sequence().append(tw.local_move_y(item, y + lift, 0)).append(tw.local_move_y(item, y, 0.4));
}

// ---- collecting ---------------------------------------------------------------------------------

void Object_Collect::on_pointer_down(const PointerEvent& ev) {
  Global& g = global_of(node());
  Global::Shared& s = g.S();
  const bool named = node().name.find("obj") != std::string::npos;
  if (s.menu_open || !named || s.tween_val != 0 || !s.mouse_enabled) return;
  const int n = item_number();
  checked_at(s.obj_arr, n, "obj_arr index");  // the number must index the flags before anything changes
  if (!g.tween_mc) throw content_error("Global.tween_mc is not set");
  // The item number is used directly as a child index, so the order of tween_mc's children must
  // match the numbering of the items.
  Node& flying = g.tween_mc->child_at(n);
  auto* bar = dynamic_cast<box_add*>(g.box_add);
  if (!bar) throw content_error("Global.box_add must refer to the box_add of the bar");

  // The checks that can refuse or throw lie above; from here on the state changes. A nonzero
  // tween_val makes a press on another item return early.
  s.mouse_enabled = false;
  s.tween_val = n;
  g.obj_col_eff_fun(&node());
  s.obj_arr[static_cast<std::size_t>(n)] = true;
  // The code below still uses this component's members, so it relies on the node outliving this
  // call.
  scene().destroy(node(), 0);

  target = {ev.world.x, ev.world.y, 0};
  Node& carrier = *g.tween_mc;
  carrier.set_world_position(target);
  if (Node* trail = carrier.find("effect")) trail->set_active(true);
  scene().log().debug(std::string("objjj...") + (named ? "True" : "False") + std::to_string(s.tween_val) +
                      (s.mouse_enabled ? "True" : "False"));
  flying.set_active(true);
  // The carrier itself moves and the item's picture travels along as its child. ibox_pos is
  // therefore in the coordinates of the carrier's parent.
  scene().tweens().local_move(carrier, s.ibox_pos, 0.7);
  scene().log().debug("obj_click" + std::to_string(n));
  s.inv_arr.add(n);
  s.obj_arr[static_cast<std::size_t>(n)] = true;
  g.Play_Sound("objtake_snd");
  // Follows both the obj_arr flag and the inv_arr entry, so a save never has the item gone from
  // the room but absent from the inventory.
  g.SaveGame();
  bar->add_btn1();
  // Last, so that a faulty list costs only the removal, never the pick-up under way.
  if (!iobj_remove.empty()) g.iobj_remove_conditions(iobj_conditions, iobj_remove);
}

}  // namespace corv
