#pragma once
// The arrows "inventory/left_arw" and "inventory/right_arw", which turn to the neighbours of the
// shown background, and jump controls ("jmp" + n) that show background n.
#include <optional>

#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace corv {

class Bgmove : public Component {
 public:
  static constexpr double kTurnTime = 0.2;

  struct Shared {
    int bgmove_enable = 0;  // 0 idle, 1 pressed, 2 released and turning
    Vec3 temp_bgscale;      // scale of the pressed control before it shrank
  };
  static Shared& shared(Scene& scene);

  void on_start() override;
  void on_pointer_down(const PointerEvent&) override;
  void on_pointer_up(const PointerEvent&) override;

  void clk_enab_fun();

  // The background this control leads to: the arrows' neighbour numbers of Global, else the number
  // in the name from its fourth character on. Throws content_error when that is no number.
  int target_bg() const;

 private:
  bool on_number_lock() const;
};

}  // namespace corv
