/*
 * Copies the component's settings into the scene's scaler once, at creation.
 */
#include "platform/canvas_scaler_component.h"

#include "platform/scene.h"

namespace corv {

void CanvasScalerComponent::on_create() {
  CanvasScaler& s = scene().scaler();
  s.reference_size = reference;
  s.match = match;
}

}  // namespace corv
