#pragma once
// Anything that opens with one tap and stays open: a door, a drawer, a lid. Its number in door_arr
// is `door_val`, or the digits after the first four characters of its name.
#include <vector>

#include "platform/scene/component.h"

namespace corv {

class Door_script : public Component {
 public:
  int door_val = 0;
  Node* move_clip = nullptr;   // the part that slides; the door itself when unset
  float moveX = 0, moveY = 0;  // where move_clip slides to; both 0: no slide
  float Animation_Time = 0;    // from the press to the open look
  bool zooming = false;        // lies in a zoom view: reacts only while one is open
  int saw_another_hint = 0;    // a clue marked at the press; 0: none
  int iobj_remove = 0;         // an item used up at the press; 0: none
  bool open_eff = true;
  std::vector<Node*> hide_arr;  // hidden with the open look
  std::vector<Node*> show_arr;  // shown with the open look

  void on_start() override;
  void on_pointer_down(const PointerEvent&) override;
  void hide_show_fun();

  // The door number: door_val, or the digits of the name after its first four characters.
  int door_number() const;

 private:
  bool has_slide() const { return moveX != 0 || moveY != 0; }
  void set_collider(bool on);
};

}  // namespace corv
