#pragma once
// A collectable item "obj" + n lying in a room or a zoom view: a press takes it, its picture flies to
// the inventory bar, and it never comes back. It may make its first appearance with an effect.
#include <string>

#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace corv {

enum class effectz { None = 0, Thunder1 = 1, BlueStar = 2, Ground = 3, Blast = 4 };

class Object_Collect : public Component {
 public:
  // Set in the scene.
  effectz appear_effect = effectz::None;
  std::string iobj_remove;
  std::string iobj_conditions;
  // The pointer in world coordinates at the press.
  Vec3 target{};

  void on_create() override;
  void on_start() override;
  void on_pointer_down(const PointerEvent& ev) override;

  // The delayed grow-in after the Thunder1 and BlueStar effects.
  void obj_showing_fun1();
  void obj_showing_fun2();

 private:
  int item_number() const;
  bool drop_if_taken();
  void start_effect(Node* effect_template, const char* grow_in, double delay);
  void grow_in();
};

}  // namespace corv
