#pragma once
// What one frame draws, in draw order. Built by the engine, consumed by a renderer backend.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/interned_name.h"
#include "platform/base/math.h"

namespace corv {

class Node;

enum class TextAlign : std::uint8_t { left, center, right };

// Kept small (it is written for every drawn item every frame): names are interned, flags are bytes.
struct DrawItem {
  // Provided, so that `emplace_back()` does not zero the whole item before the members get their values.
  DrawItem() {}  // NOLINT(modernize-use-equals-default)
  enum class Kind : std::uint8_t { sprite, text, rect } kind = Kind::rect;
  bool flip_x = false;        // sprite: mirrored within `local`
  bool flip_y = false;
  TextAlign align = TextAlign::center;  // text
  int sort_order = 0;
  std::uint32_t tree_index = 0;
  const Node* node = nullptr;
  Affine2 transform;          // local space of the item's node to world (reference pixels, y up)
  Rect local;                 // the item's rectangle in its node's local space
  Color color;                // tint with alpha, already multiplied by its node's own colour (not inherited)
  InternedName image;         // sprite: content-relative asset path
  Rect source{0, 0, 1, 1};    // sprite: the part of the image drawn, in 0..1 of its size from the lower-left
  InternedName font;          // text: content-relative font path (empty: the default font)
  float font_size = 0;        // text: in reference pixels
  std::string text;           // text: the string
  std::optional<Rect> clip;   // world-space clip rectangle (sprite masks)
};

struct DrawList {
  std::vector<DrawItem> items;
  Color clear_color{0, 0, 0, 1};
  Vec2 reference_size{1280, 720};
};

// A fingerprint of what a list shows (its items in order and everything of them that reaches a pixel;
// not the node, sort order or tree index). Lists that draw the same give the same value, so a renderer
// can tell that the picture it captured last is still the picture of this frame.
std::uint64_t draw_list_fingerprint(const DrawList& list);

}  // namespace corv
