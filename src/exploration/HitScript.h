#pragma once
// A target: the place where an inventory item is used. Its slots (hit_arr) are flags of Global's
// hit_arr; a single-slot target is its own drop zone, a multi-slot target has one zone "panel/" + k
// per slot. A complete target shows its "object"; the final target ends the game.
#include <string>
#include <vector>

#include "platform/anim/tween.h"
#include "platform/scene/component.h"

namespace corv {

enum class MyEnum { None = 0, Top = 1, Bottom = 2, Left = 3, Right = 4 };
const char* my_enum_name(MyEnum value);

class HitScript : public Component {
 public:
  // Set in the scene.
  std::vector<int> hit_arr;  // the slot numbers
  std::vector<Node*> hide_arr;
  std::vector<Node*> show_arr;
  bool Panel_Active = false;
  int Hit_Type = 1;
  float Animation_Time = 1.5f;
  int Saw_Another_Hint = 0;
  float char_scale = 0;
  MyEnum Hit_move_type = MyEnum::None;
  int Board_val = 0;
  // The running slide-in.
  Sequence scale_Sequence;

  HitScript() = default;
  HitScript(const HitScript& o);

  void on_start() override;

  // Hides hide_arr, shows show_arr and, with Panel_Active, redraws the placed items on the panel.
  void hide_show();
  void hide_show_fun(float anim_time);
  void object_mc_visible_fun(float time_cnt);
  void call_fun();  // shows "object"
  // The slide-in of a placed picture.
  void hit_obj_anim(Node* hit_obj, MyEnum move_type);

  // Pieces of a drop, used by the dragged item.
  int first_slot() const;
  int last_slot() const;
  bool single_slot() const { return hit_arr.size() == 1; }
  void reveal_clue();  // seen_arr[Saw_Another_Hint] when it is set
  void remove_panel_after(double seconds);
  Node& slot_zone(int slot) const;  // "panel/" + slot

 private:
  void show_complete();
};

}  // namespace corv
