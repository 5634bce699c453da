#pragma once
// The game's small buttons: press feedback (a "glow" child and a shrink), the shared input gate, and
// the action chosen by the control's name, or by the number lock on its parent. Every accepted
// release saves the game.
#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace corv {

class Click_fun : public Component {
 public:
  static constexpr double kGateTime = 0.2;

  struct Shared {
    int clk_enable = 0;  // 0 idle, 1 a click control is pressed
  };
  static Shared& shared(Scene& scene);

  Vec3 temp_scale;  // local scale at the last accepted press (at first: when it became live)

  void on_start() override;
  void on_pointer_down(const PointerEvent&) override;
  void on_pointer_up(const PointerEvent&) override;

  void clk_enab_fun();

 private:
  Component* number_lock() const;
  void route();
  void close_view();
  void toggle_sound();
  void show_glow(bool shown);
};

}  // namespace corv
