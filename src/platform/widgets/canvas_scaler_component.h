#pragma once
// The canvas scaler as a scene component: writes its reference size and match (0: width, 1: height)
// to the scene's scaler when created and whenever they are set.
#include "platform/scene/component.h"

namespace corv {

class CanvasScalerComponent : public Component {
 public:
  Vec2 reference{1280, 720};
  float match = 0;

  void set_match(float m);
  void set_reference(Vec2 size);
  void on_create() override { apply(); }

 private:
  void apply();
};

}  // namespace corv
