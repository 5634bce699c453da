#pragma once
// One thing a frame draws: a sprite, a text or a filled rectangle, placed in its node's space.
#include <cstdint>
#include <optional>
#include <string>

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

  // Every member back to its default value; the text keeps its capacity. A member added above is
  // added here too.
  void reset() {
    kind = Kind::rect;
    flip_x = flip_y = false;
    align = TextAlign::center;
    sort_order = 0;
    tree_index = 0;
    node = nullptr;
    transform = {};
    local = {};
    color = {};
    image = {};
    source = {0, 0, 1, 1};
    font = {};
    font_size = 0;
    text.clear();
    clip.reset();
  }
};

}  // namespace corv
