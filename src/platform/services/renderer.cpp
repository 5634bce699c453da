/*
 * Converts between window pixels and world space through one shared scale, so each direction
 * undoes the other for the same window size.
 */
#include "platform/services/renderer.h"

#include <cmath>

namespace corv {

float CanvasScaler::scale_for(Vec2 window) const {
  if (reference_size.x <= 0 || reference_size.y <= 0) return 1;
  // With ratios 2 and 0.5 and match 0.5 the result is 1, where a plain average would give 1.25.
  const float sw = window.x / reference_size.x, sh = window.y / reference_size.y;
  // Blend in log space, as canvas scalers of this kind do.
  return std::exp2(std::log2(sw) * (1 - match) + std::log2(sh) * match);
}

Vec2 CanvasScaler::screen_to_world(Vec2 s, Vec2 window) const {
  const float k = scale_for(window);
  return {(s.x - window.x / 2) / k, (window.y / 2 - s.y) / k};
}

Vec2 CanvasScaler::world_to_screen(Vec2 w, Vec2 window) const {
  const float k = scale_for(window);
  return {window.x / 2 + w.x * k, window.y / 2 - w.y * k};
}

}  // namespace corv
