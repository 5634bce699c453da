#pragma once
// The scene's canvas scaler settings (reference size and width/height match), applied to the scene
// when the component is created.
#include "platform/component.h"
#include "platform/renderer.h"

namespace corv {

class CanvasScalerComponent : public Component {
 public:
  Vec2 reference{1280, 720};
  float match = 0;  // 0: match width, 1: match height
  void on_create() override;
};

}  // namespace corv
