/*
 * Opens a door for good. A press sets its flag in door_arr, saves, starts the sound and the slide,
 * and leaves the switch to the open look to hide_show_fun after Animation_Time. on_start reads the
 * same flag: a set one restores the open look at once, a clear one prepares the closed door and
 * its collider. Because the press handler checks the flag too, an opened door does not play its
 * opening again.
 */
#include "exploration/Door_script.h"

#include "core/Global.h"
#include "platform/anim/animator.h"
#include "platform/content/content_error.h"
#include "platform/scene/collision.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/widgets/sprite_renderer.h"

namespace corv {

int Door_script::door_number() const { return door_val != 0 ? door_val : number_after(node().name, 4); }

void Door_script::set_collider(bool on) {
  if (auto* collider = node().get_component<BoxCollider>()) collider->set_enabled(on);
}

void Door_script::on_start() {
  Global& g = global_of(node());
  door_val = door_number();
  const bool opened = checked_at(g.S().door_arr, door_val, "door_arr index");
  if (opened) {
    set_collider(false);
    hide_show_fun();
  } else {
    if (!node().get_component<BoxCollider>()) {
      auto& collider = node().add_component<BoxCollider>();
      if (auto* sprite = node().get_component<SpriteRenderer>()) {
        const Rect r = sprite->local_rect();
        // An empty rect leaves the new collider at its defaults. Otherwise the offset is the
        // rect's centre: a rect at (0, 0) sized 2 by 4 gives offset (1, 2).
        if (r.w > 0 && r.h > 0) {
          collider.size = {r.w, r.h};
          collider.offset = {r.x + r.w / 2, r.y + r.h / 2};
        }
      }
    }
    if (Node* panel = node().find_child("panel")) panel->set_active(true);
    if (Node* object = node().find_child("object")) object->set_active(false);
  }
  if (has_slide() && opened) {
    // Without a part of its own the press slid the door itself, so that is where it starts.
    Node& clip = move_clip ? *move_clip : node();
    clip.set_active(true);
    clip.local_position = {moveX, moveY, 0};
  }
}

void Door_script::on_pointer_down(const PointerEvent&) {
  Global& g = global_of(node());
  Global::Shared& s = g.S();
  if (!s.zoom && zooming) return;
  if (saw_another_hint != 0) checked_at(s.seen_arr, saw_another_hint, "seen_arr index") = true;
  if (iobj_remove != 0) g.iobj_remove_fun(iobj_remove);
  door_val = door_number();
  if (checked_at(s.door_arr, door_val, "door_arr index")) return;
  scene().log().debug("comee000");
  if (!move_clip) move_clip = &node();
  move_clip->set_active(true);
  // The flag is set and saved before the animation runs, so a game left halfway through it starts
  // with this door open.
  s.door_arr[static_cast<std::size_t>(door_val)] = true;
  set_collider(false);
  g.SaveGame();
  g.Play_Sound("Dooropen_snd");
  if (Node* panel = node().find_child("panel"))
    if (auto* clip = panel->get_component<Animator>()) clip->play();
  if (has_slide()) {
    scene().log().debug("comee1111");
    scene().tweens().local_move_x(*move_clip, moveX, 0.4);
    scene().tweens().local_move_y(*move_clip, moveY, 0.4);
  }
  if (open_eff) g.open_eff_fun(&node());
  invoke("hide_show_fun", Animation_Time);
}

void Door_script::hide_show_fun() {
  if (Node* panel = node().find_child("panel")) panel->set_active(false);
  if (Node* object = node().find_child("object")) object->set_active(true);
  for (Node* n : hide_arr)
    if (n) n->set_active(false);
  for (Node* n : show_arr)
    if (n) n->set_active(true);
  // Comes after both lists so that the sliding part stays visible even when hide_arr names it.
  if (move_clip) move_clip->set_active(true);
}

}  // namespace corv
