/*
 * Lets the player drag an inventory picture onto a target and settles what the drop does. A press
 * either opens an inner view or starts a drag, overlap events keep track of the drop zone
 * underneath, and the release tries the three kinds of target in turn. Each may set hit,
 * hit_complete and target_, which finish_drop reads to update the target, remove or park the
 * picture, and start the ending. A drop that misses puts the picture back in its box.
 */
#include "exploration/Inventory_Script.h"

#include <string>

#include "core/Global.h"
#include "exploration/Container_Zoom.h"
#include "exploration/HitScript.h"
#include "exploration/box_add.h"
#include "exploration/item_looks.h"
#include "platform/content/content_error.h"
#include "platform/scene/collision.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace corv {

namespace {

constexpr int kDragSort = 1000;  // a dragged picture draws over the rooms and the bar
const char* yes_no(bool v) { return v ? "True" : "False"; }
bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

// Kept in the scene's store, so finish_drop can leave the final target and its scale there for
// game_complete_fun.
Inventory_Script::Shared& Inventory_Script::IS() const { return scene().store<Shared>(); }

// ---- touchability -------------------------------------------------------------------------------

void Inventory_Script::on_enable() { update_touchability(); }
void Inventory_Script::on_update() { update_touchability(); }

void Inventory_Script::update_touchability() {
  auto* collider = node().get_component<BoxCollider>();
  if (!collider) return;
  Node* box = node().parent();
  // A picture named "0" or one without a box can't be touched.
  if (node().name == "0" || !box) {
    collider->set_enabled(false);
    return;
  }
  Node& root = node().root();
  const Vec3 down = root.require("inventory/i_btn/ipanel_down").world_position();
  const Vec3 up = root.require("inventory/i_btn/ipanel_up").world_position();
  // Measures the box and not the picture, so dragging the picture away does not switch its own
  // collider off.
  const Vec3 at = box->world_position();
  const bool aside = at.x >= down.x + 2 * box_add::kWorldUnit;
  // Two units or more to the right of the down arrow, height does not matter. Elsewhere the box
  // must lie between the arrows: with down at -3 and up at 3, a box at -3 is touchable and one at
  // 3 is not.
  collider->set_enabled(aside || (at.y >= down.y && at.y < up.y));
}

void Inventory_Script::on_destroy() {
  Global::Shared& s = Global::shared(scene());
  // Click_fun::close_view activates this node through the pointer, so it must not outlive the
  // picture.
  if (s.current_inner_box == &node()) s.current_inner_box = nullptr;
}

// ---- press, drag, overlaps ----------------------------------------------------------------------

bool Inventory_Script::input_refused() const {
  const Global::Shared& s = Global::shared(scene());
  // Once dragging is set, a closed mouse gate no longer refuses input, so a drag under way can go
  // on. An open menu refuses it either way.
  return s.menu_open || (!dragging && !s.mouse_enabled);
}

void Inventory_Script::on_pointer_down(const PointerEvent& ev) {
  Global& g = global_of(node());
  if (g.S().menu_open) return;
  dragging = true;
  drag_val = parse_int(node().name, "item picture name");
  scene().log().debug("iobj" + std::to_string(drag_val));
  // An item with an inner view uses up the press, so no drag starts.
  if (open_inner_view(g, node(), drag_val)) {
    dragging = false;
    return;
  }
  const Vec3 at = node().world_position();
  // Keeps the grabbed point under the pointer: a picture at x 5 pressed at 4.5 has offset 0.5 and
  // lands at 7.5 when the pointer reaches 7. z is the picture's own depth.
  offset = {at.x - ev.world.x, at.y - ev.world.y, at.z};
  scene().log().debug("init_drag_val" + std::to_string(drag_val));
  if (auto* collider = node().get_component<BoxCollider>()) collider->set_moving(true);
  // Remembered here because end_drag has to restore it.
  sort_before_drag_ = node().sort_order;
  node().sort_order = kDragSort;
}

void Inventory_Script::on_drag(const PointerEvent& ev) {
  if (input_refused()) return;
  node().set_world_position({ev.world.x + offset.x, ev.world.y + offset.y, offset.z});
}

void Inventory_Script::on_overlap_begin(BoxCollider& other) {
  // Only nodes tagged "Finish" are drop zones.
  if (other.node().tag != "Finish" || !dragging) return;
  hitted = true;
  scene().log().debug("hit_node..." + other.node().name);
  hit_node = &other.node();
}

void Inventory_Script::on_overlap_end(BoxCollider& other) {
  // When the picture enters a second zone before leaving the first, hit_node is already the
  // second, and the late end of the first must not clear hitted. hit_node itself stays set, so
  // hitted tells whether the picture still lies on it.
  if (other.node().tag == "Finish" && &other.node() == hit_node) hitted = false;
}

void Inventory_Script::end_drag() {
  if (auto* collider = node().get_component<BoxCollider>()) collider->set_moving(false);
  node().sort_order = sort_before_drag_;
}

// ---- the drop -----------------------------------------------------------------------------------

HitScript& Inventory_Script::target_of(Node& n) {
  auto* hs = n.get_component<HitScript>();
  if (!hs) throw content_error("drop zone \"" + n.path() + "\" belongs to no HitScript");
  return *hs;
}

void Inventory_Script::on_pointer_up(const PointerEvent&) {
  if (input_refused()) return;
  end_drag();
  Global& g = global_of(node());
  hit = hit_complete = false;
  repeat_hit = false;  // only a key hole keeps the item, and only for that drop
  target_ = nullptr;
  try {
    // Each of the three checks the zone's name and returns when the zone is not its kind.
    if (hitted && hit_node) {
      drop_single(g);
      drop_multi(g);
      drop_key_hole(g);
    }
  } catch (...) {
    node().local_position = {0, 0, 0};  // a faulty target never keeps the item
    throw;
  }
  scene().log().debug(std::string("hit...") + yes_no(hit));
  if (hit) {
    finish_drop(g);
  } else {
    node().local_position = {0, 0, 0};
  }
}

void Inventory_Script::drop_single(Global& g) {
  if (!contains(hit_node->name, "board")) return;
  board = hit_node;
  const Node* parent = board->parent();
  const Node* grandparent = parent ? parent->parent() : nullptr;
  scene().log().debug("singlehit...drag_val.." + std::to_string(drag_val) + "hit_val.." + std::to_string(0) +
                      "board_name......" + (grandparent ? grandparent->name : std::string("(none)")));
  HitScript& hs = target_of(*board);
  target_ = &hs;
  auto& flags = g.S().hit_arr;
  // The slot number is also the item number: a target with hit_arr {12} takes picture "12" only,
  // and only while flag 12 is unset. checked_at has tested the index by the time the flag is
  // written below.
  if (checked_at(flags, drag_val, "hit_arr index") || !hs.single_slot() || drag_val != hs.first_slot()) return;
  hit = hit_complete = true;
  flags[static_cast<std::size_t>(drag_val)] = true;
  hs.reveal_clue();
  const std::string placed_path = "panel/" + std::to_string(drag_val);
  if (Node* placed = board->find(placed_path)) set_sprite_drawn(*placed, true);
  Node* panel = board->find("panel");
  if (panel && has_animation(*panel)) {
    play_animation(*panel);
    // With Panel_Active the panel stays and "object" is not scheduled here. Otherwise both changes
    // wait for the animation's length.
    if (!hs.Panel_Active) {
      hs.object_mc_visible_fun(hs.Animation_Time);
      hs.remove_panel_after(hs.Animation_Time);
    }
  } else if (hs.Panel_Active) {
    set_child_active(*board, "object", true);
  } else {
    // A placed picture gets 0.3 s to be seen before "object" replaces the panel; without one, 0.1
    // s is enough.
    const double delay = board->find(placed_path) ? 0.3 : 0.1;
    hs.object_mc_visible_fun(static_cast<float>(delay));
    hs.remove_panel_after(delay);
  }
  g.Play_Sound("Dooropen_snd");
  // A finished target takes no further drops.
  set_collider_enabled(*board, false);
}

void Inventory_Script::drop_multi(Global& g) {
  if (contains(hit_node->name, "board") || !hit_node->parent() || !hit_node->parent()->parent()) return;
  // The zone is "panel/" + k, so the target is two levels up.
  Node& target = *hit_node->parent()->parent();
  if (!contains(target.name, "board")) return;
  board = &target;
  HitScript& hs = target_of(target);
  target_ = &hs;
  const int first = hs.first_slot(), last = hs.last_slot();
  // With type 2 the item picks the slot, with type 1 the zone does. For slots 20 to 23 and item 22
  // dropped on zone 21, type 2 fills 22 and type 1 fills 21.
  const int slot = hs.Hit_Type == 2 ? drag_val : hs.Hit_Type == 1 ? parse_int(hit_node->name, "slot name") : 0;
  scene().log().debug(std::to_string(drag_val) + "multihit...drag_val_start.." + std::to_string(first) +
                      "drag_val_end.." + std::to_string(last) + "board_name......" + target.name);
  auto& flags = g.S().hit_arr;
  if (drag_val < first || drag_val > last || checked_at(flags, slot, "hit_arr index")) return;
  hit = true;
  g.Play_Sound("Objhit_snd");
  flags[static_cast<std::size_t>(slot)] = true;
  // Looked up by slot, since with type 2 it may be another zone than the one under the picture.
  Node& zone = hs.slot_zone(slot);
  set_sprite_drawn(zone, true);
  set_collider_enabled(zone, false);
  if (hs.Hit_move_type != MyEnum::None) hs.hit_obj_anim(&zone, hs.Hit_move_type);
  // Asked with the first slot and the slot count, 20 and 4 for slots 20 to 23. Until it agrees,
  // the item is used but the target stays open.
  if (!g.condition_check(first, static_cast<int>(hs.hit_arr.size()))) return;
  hit_complete = true;
  hs.reveal_clue();
  Node* panel = target.find("panel");
  if (panel && has_animation(*panel)) {
    play_animation(*panel);
    if (!hs.Panel_Active) {
      hs.object_mc_visible_fun(hs.Animation_Time);
      hs.remove_panel_after(hs.Animation_Time);
    }
  } else {
    hs.object_mc_visible_fun(0.5f);
    if (!hs.Panel_Active) hs.remove_panel_after(0.5);
  }
  g.Play_Sound("Dooropen_snd");
  set_collider_enabled(target, false);
}

void Inventory_Script::drop_key_hole(Global& g) {
  if (!contains(hit_node->name, "key_hit")) return;
  board = hit_node;
  scene().log().debug("hit...ffgfgfdg");
  if (hit_node->name == "key_hit1" && drag_val == 6) use_key_hole(g, 6, 2.2);
  // Item 6 fits both holes, so the second one keeps its state in flag 50 instead of the item's own
  // number.
  if (hit_node->name == "key_hit2" && drag_val == 6) use_key_hole(g, 50, 2.5);
  const auto& flags = g.S().hit_arr;
  if (flags[6] && flags[50]) repeat_hit = false;  // both holes open: the key is used up
  if (hit) set_collider_enabled(*hit_node, false);
}

// Leaves hit_complete false, so finish_drop neither runs the target's hide and show step nor
// starts the ending.
void Inventory_Script::use_key_hole(Global& g, int flag, double seconds) {
  hit = repeat_hit = true;
  checked_at(g.S().hit_arr, flag, "hit_arr index") = true;
  HitScript& hs = target_of(*hit_node);
  target_ = &hs;
  hs.reveal_clue();
  if (Node* panel = hit_node->find("panel")) play_animation(*panel);
  hs.remove_panel_after(seconds);
  invoke("repeat_inv_fun", seconds);
  g.Play_Sound("Dooropen_snd");
  hs.object_mc_visible_fun(static_cast<float>(seconds));
}

void Inventory_Script::finish_drop(Global& g) {
  Shared& is = IS();
  if (target_) is.HitScript = &target_->node();
  if (hit_complete && target_) {
    Node* panel = target_->node().find("panel");
    // With an animated panel the hiding and showing waits until the animation is over.
    if (panel && has_animation(*panel))
      target_->hide_show_fun(target_->Animation_Time);
    else
      target_->hide_show();
  }
  // A nonzero char_scale is what marks the final target. Input is shut at once, and the ending
  // starts 2 s later.
  if (target_ && target_->char_scale != 0 && hit_complete) {
    is.char_scale = target_->char_scale;
    is.game_end = true;
    g.S().mouse_enabled = false;
    g.Stop_Sound("Bg_snd");
    invoke("game_complete_fun", 2);
  }
  if (hit_node) play_hit_effect(g, hit_node->world_position());
  if (is.game_end || repeat_hit) {
    // Parked far away instead of removed, because this component still has a timer to run:
    // game_complete_fun or repeat_inv_fun.
    node().local_position = {5000, 5000, 1000};
  } else {
    g.iobj_remove_fun(drag_val);  // takes this picture's box out of the bar
  }
  g.SaveGame();
}

// Puts the key back in its box once the hole's 2.2 or 2.5 s are over.
void Inventory_Script::repeat_inv_fun() { node().local_position = {0, 0, 0}; }

// ---- the end of the game from the final target --------------------------------------------------

void Inventory_Script::game_complete_fun() {
  Global& g = global_of(node());
  Shared& is = IS();
  g.Play_Sound("Gameover_snd");
  Node& complete = node().root().require("complete");
  complete.set_active(true);
  // Read before the tweens start; the page ends at this x and y with z 0, growing from nothing to
  // scale 100.
  const Vec3 home = complete.local_position;
  complete.local_scale = {0, 0, 0};
  // Set by finish_drop, which has to run before this.
  if (!is.HitScript) throw content_error("no final target has been completed");
  Node& character = is.HitScript->require("char");
  character.set_active(true);
  const float cs = is.char_scale;
  scene().tweens().scale(character, {cs, cs, cs}, 0.5);
  scene().tweens().local_move(complete, {home.x, home.y, 0}, 1);
  scene().tweens().scale(complete, {100, 100, 100}, 1);
  // The tweens above last 1 s at most, so the page stands still for about 2 s before the
  // completion page comes.
  invoke("congrts_page", 3);
}

void Inventory_Script::congrts_page() { show_completion_page(global_of(node())); }

}  // namespace corv
