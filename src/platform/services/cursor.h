#pragma once
// The pointer cursor image: a sprite (none: the system's arrow), its hot spot in image pixels
// from the top-left, and whether a software cursor is forced.
#include "platform/base/math.h"
#include "platform/content/assets.h"

namespace corv {

struct CursorState {
  SpriteRef image;
  Vec2 hot_spot{};
  bool force_software = false;
};

}  // namespace corv
