/*
 * Restores a target from Global's hit_arr flags and supplies the steps that a drop on it is built
 * from. on_start turns the open slots into drop zones by tagging them "Finish", the tag that
 * Inventory_Script looks for when a dragged picture overlaps something. A target with its slots
 * filled goes through show_complete and hide_show instead. During play Inventory_Script sets the
 * flags and calls the timed methods here, which reach the same final look after a delay.
 */
#include "exploration/HitScript.h"

#include "core/Global.h"
#include "exploration/item_looks.h"
#include "platform/content/content_error.h"
#include "platform/scene/collision.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/widgets/sprite_renderer.h"

namespace corv {

const char* my_enum_name(MyEnum value) {
  switch (value) {
    case MyEnum::None: return "None";
    case MyEnum::Top: return "Top";
    case MyEnum::Bottom: return "Bottom";
    case MyEnum::Left: return "Left";
    case MyEnum::Right: return "Right";
  }
  // Reached by a value that matches no enumerator, such as 7. The result is never null, which
  // matters because hit_obj_anim appends it to a std::string.
  return "None";
}

// A copy starts without the original's running slide-in.
HitScript::HitScript(const HitScript& o)
    : Component(o),
      hit_arr(o.hit_arr),
      hide_arr(o.hide_arr),
      show_arr(o.show_arr),
      Panel_Active(o.Panel_Active),
      Hit_Type(o.Hit_Type),
      Animation_Time(o.Animation_Time),
      Saw_Another_Hint(o.Saw_Another_Hint),
      char_scale(o.char_scale),
      Hit_move_type(o.Hit_move_type),
      Board_val(o.Board_val) {}

// These two give the list's ends, not its smallest and largest number.
// Inventory_Script::drop_multi uses them as bounds for the item, so hit_arr has to be in ascending
// order.
int HitScript::first_slot() const {
  if (hit_arr.empty()) throw content_error("HitScript on \"" + node().path() + "\" has no slots");
  return hit_arr.front();
}
int HitScript::last_slot() const {
  if (hit_arr.empty()) throw content_error("HitScript on \"" + node().path() + "\" has no slots");
  return hit_arr.back();
}

Node& HitScript::slot_zone(int slot) const { return node().require("panel/" + std::to_string(slot)); }

void HitScript::on_start() {
  if (Board_val == 0) Board_val = number_after(node().name, 5);
  Global& g = global_of(node());
  auto& flags = g.S().hit_arr;
  const int first = first_slot();
  if (single_slot()) {
    // Hidden even when the slot is already filled; with Panel_Active, hide_show draws it again.
    if (Node* placed = node().find("panel/" + std::to_string(first))) set_sprite_drawn(*placed, false);
    if (!checked_at(flags, first, "hit_arr index")) {
      set_child_active(node(), "panel", true);
      set_child_active(node(), "object", false);
      if (auto* collider = node().get_component<BoxCollider>()) collider->overlap_only = true;
      node().tag = "Finish";
      return;
    }
    set_child_active(node(), "panel", false);
    show_complete();
    return;
  }
  // With hit_arr {3, 4, 5} and flags 3 and 4 set, filled ends at 2, so the panel stays up and zone
  // 5 alone remains open for a drop.
  std::size_t filled = 0;
  for (int k : hit_arr) {
    Node& zone = slot_zone(k);
    if (checked_at(flags, k, "hit_arr index")) {
      set_sprite_drawn(zone, true);
      ++filled;
      set_collider_enabled(zone, false);
    } else {
      set_sprite_drawn(zone, false);
      if (!zone.get_component<BoxCollider>()) {
        auto& collider = zone.add_component<BoxCollider>();
        collider.size = {0.05f, 0.05f};
        collider.overlap_only = true;
      }
      zone.tag = "Finish";
    }
  }
  if (filled < hit_arr.size()) {
    set_child_active(node(), "panel", true);
    set_child_active(node(), "object", false);
    return;
  }
  set_child_active(node(), "panel", false);
  show_complete();
}

void HitScript::show_complete() {
  set_child_active(node(), "object", true);
  set_collider_enabled(node(), false);
  hide_show();
}

void HitScript::hide_show() {
  hide_then_show(hide_arr, show_arr);
  // The panel may already have been destroyed through remove_panel_after, so its absence is a
  // normal case here.
  Node* panel = node().find("panel");
  if (!Panel_Active || !panel) return;
  panel->set_active(true);
  const auto& flags = global_of(node()).S().hit_arr;
  for (int k : hit_arr)
    if (checked_at(flags, k, "hit_arr index"))
      if (Node* placed = panel->find(std::to_string(k))) set_sprite_drawn(*placed, true);
}

// The method to call is named by a string, so renaming hide_show means changing this text too. The
// same goes for call_fun below.
void HitScript::hide_show_fun(float anim_time) { invoke("hide_show", anim_time); }

void HitScript::object_mc_visible_fun(float time_cnt) { invoke("call_fun", time_cnt); }

void HitScript::call_fun() { set_child_active(node(), "object", true); }

void HitScript::reveal_clue() {
  // Sets the flag without saving; on a drop, the save at the end of Inventory_Script::finish_drop
  // comes after it.
  if (Saw_Another_Hint != 0) checked_at(global_of(node()).S().seen_arr, Saw_Another_Hint, "seen_arr index") = true;
}

void HitScript::remove_panel_after(double seconds) {
  if (Node* panel = node().find("panel")) scene().destroy(*panel, seconds);
}

void HitScript::hit_obj_anim(Node* hit_obj, MyEnum move_type) {
  scene().log().debug(std::string("hittt....type...") + my_enum_name(move_type));
  if (!hit_obj || move_type == MyEnum::None) return;
  const Vec3 p = hit_obj->local_position;
  const Vec3 s = hit_obj->local_scale;
  Rect bounds{};
  if (auto* sprite = hit_obj->get_component<SpriteRenderer>()) bounds = sprite->local_rect();
  // The slide starts one picture size away on the named side: for Top with y = 1 and height 2 it
  // starts at y = 3 and moves down to 1. Without a SpriteRenderer the size is 0 and just the scale
  // pulse remains visible.
  Vec3 from = p;
  switch (move_type) {
    case MyEnum::Top: from.y += bounds.h; break;
    case MyEnum::Bottom: from.y -= bounds.h; break;
    case MyEnum::Left: from.x -= bounds.w; break;
    case MyEnum::Right: from.x += bounds.w; break;
    case MyEnum::None: break;
  }
  TweenManager& tw = scene().tweens();
  // A slide-in still running is stopped first, so that two sequences never drive the picture at
  // once.
  scale_Sequence.kill();
  scale_Sequence = tw.sequence()
                       .append(tw.local_move(*hit_obj, from, 0))
                       .append(tw.local_move(*hit_obj, p, 0.3))
                       .append(tw.scale(*hit_obj, {1.15f * s.x, 1.15f * s.y, s.z}, 0.1))
                       .append(tw.scale(*hit_obj, s, 0.1));
}

}  // namespace corv
