#pragma once
// What one frame draws, in draw order. Built by the engine, consumed by a renderer backend.
#include <cstdint>

#include "platform/base/math.h"
#include "platform/services/draw_items.h"

namespace corv {

struct DrawList {
  DrawItems items;
  Color clear_color{0, 0, 0, 1};
  Vec2 reference_size{1280, 720};
};

// A fingerprint of what a list shows (its items in order and everything of them that reaches a pixel;
// not the node, sort order or tree index). Lists that draw the same give the same value, so a renderer
// can tell that the picture it captured last is still the picture of this frame.
std::uint64_t draw_list_fingerprint(const DrawList& list);

}  // namespace corv
