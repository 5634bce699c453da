#pragma once
// The in-game menu's buttons ("setting_btn", "Walkthrough", "bg_sound", "sfx_sound"): the settings
// button slides the panel open and shut; the others work while it is open.
#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace corv {

class Menu_Script : public Component {
 public:
  static constexpr float kClosedX = 639;
  static constexpr float kOpenX = 256;

  struct Shared {
    int clk_enab = 0;  // 0 idle, 1 a menu button is pressed
    Vec3 temp_scale;   // the pressed button's scale
  };
  static Shared& shared(Scene& scene);

  void on_pointer_down(const PointerEvent&) override;
  void on_pointer_up(const PointerEvent&) override;

  void clk_enab_fun();
  void menu_closed();

 private:
  void settings_pressed();
  void show_buttons(bool shown);
};

}  // namespace corv
