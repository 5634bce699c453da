#pragma once
// The sprites of a draw list painted in software, as the desktop draws them: each SVG rasterised by the
// desktop's own rasteriser at its size on the canvas, tinted, clipped by its mask and mirrored.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/services/draw_list.h"

namespace corv {
class Node;
}

namespace corv::testing {

// Whether `n` is `top` or under it.
bool under(const Node* n, const Node& top);

// Where a draw item lands in the world.
Rect world_rect(const DrawItem& item);

// RGBA pixels, rows from the top, channels 0..1.
struct Canvas {
  int w = 0, h = 0;
  std::vector<float> px;
  Canvas(int w_, int h_) : w(w_), h(h_), px(static_cast<std::size_t>(w_ * h_ * 4), 0.0f) {}
  float* at(int x, int y) { return &px[static_cast<std::size_t>((y * w + x) * 4)]; }
};

// SVG art rasterised by the desktop's own rasteriser, kept per file and size.
class Rasters {
 public:
  explicit Rasters(std::filesystem::path content) : content_(std::move(content)) {}
  const Canvas& get(const std::string& image, int w, int h);

 private:
  std::filesystem::path content_;
  std::map<std::string, Canvas> cache_;
};

// The sprite items of `list` drawn by `top` or its descendants, painted in draw order onto a canvas of
// w x h pixels that covers `area` of the world (tint, mask clip and mirroring applied).
Canvas paint(const DrawList& list, const Node& top, Rect area, int w, int h, Rasters& rasters);

}  // namespace corv::testing
