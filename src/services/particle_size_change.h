#pragma once
// Holds its object's particle effect at a start size set by `hSliderValue` (a tuning aid).
#include "platform/scene/component.h"

namespace corv {

class ParticleEffect;

class particle_size_change : public Component {
 public:
  float hSliderValue = 1;

  void on_start() override;
  void on_update() override;
  bool at_rest() const override { return true; }  // follows a slider

 private:
  ParticleEffect* ps = nullptr;
};

}  // namespace corv
