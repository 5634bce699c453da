#pragma once
// Small helpers shared by the widget tests.
#include <memory>
#include <string>

#include "platform/content/assets.h"

namespace corv::testing {

inline SpriteRef make_sprite(const std::string& file, int w, int h, float ppu = 1, Vec2 pivot = {0.5f, 0.5f}) {
  auto a = std::make_shared<SpriteAsset>();
  a->file = file;
  a->pixel_width = w;
  a->pixel_height = h;
  a->pixels_per_unit = ppu;
  a->pivot = pivot;
  return SpriteRef{a};
}

}  // namespace corv::testing
