#pragma once
// One painted background "Bg" + n: which backgrounds the arrows lead to, how the arrows turn, and
// the clues that seeing it marks.
#include <string>

#include "platform/scene/component.h"

namespace corv {

class Bg_Enter : public Component {
 public:
  int left_bg_num = 0;   // 0: no left arrow
  int right_bg_num = 0;  // 0: no right arrow
  int left_bg_rot = 180;
  int right_bg_rot = 0;
  std::string seen_true;  // clue numbers, comma-separated

  void on_enable() override;
  void on_start() override;
  void on_update() override;
  bool at_rest() const override { return true; }  // asks for a capture; an unchanged picture keeps it
};

}  // namespace corv
