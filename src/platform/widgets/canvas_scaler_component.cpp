/*
 * Copies a component's reference size and match, clamped to 0..1, into the scene's scaler; both
 * setters finish with apply so the scaler follows at once.
 */
#include "platform/widgets/canvas_scaler_component.h"

#include <algorithm>

#include "platform/scene/scene.h"

namespace corv {

void CanvasScalerComponent::apply() {
  CanvasScaler& s = scene().scaler();
  s.reference_size = reference;
  s.match = std::clamp(match, 0.0f, 1.0f);
}

void CanvasScalerComponent::set_match(float m) {
  match = std::clamp(m, 0.0f, 1.0f);
  apply();
}

void CanvasScalerComponent::set_reference(Vec2 size) {
  reference = size;
  apply();
}

}  // namespace corv
