#pragma once
// Pointer (mouse and one-finger touch) and key input of the page's canvas, in canvas pixels.
#include "platform/services/input.h"

namespace corv {

class WebInput : public Input {
 public:
  InputState poll() override;
};

}  // namespace corv
