#pragma once
// Logs the size of the sprite of its child "b1" (width and height times 100), a layout aid.
#include "platform/scene/component.h"

namespace corv {

class Auto_Align : public Component {
 public:
  void on_start() override;
};

}  // namespace corv
