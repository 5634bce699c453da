/*
 * Paints the sprite items of a draw list into a float RGBA canvas on the CPU. For each sprite
 * whose node lies at or below the chosen one, `paint` takes its world box, asks `Rasters` for the
 * image at the pixel size that box has on the canvas, samples it per pixel and blends it over what
 * earlier items left. List order is therefore paint order. A `Rasters` shared between calls
 * rasterises each image and size once.
 */
#include "sprite_paint.h"

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "backends/sdl/sdl_raster_worker.h"
#include "platform/scene/node.h"

namespace corv::testing {

bool under(const Node* n, const Node& top) {
  for (; n; n = n->parent())
    if (n == &top) return true;
  return false;
}

// Two opposite corners suffice while the transform keeps edges parallel to the axes; min and abs
// keep the size positive when it mirrors.
Rect world_rect(const DrawItem& item) {
  const Vec2 p = item.transform.apply({item.local.x, item.local.y});
  const Vec2 q = item.transform.apply({item.local.x + item.local.w, item.local.y + item.local.h});
  return {std::min(p.x, q.x), std::min(p.y, q.y), std::abs(q.x - p.x), std::abs(q.y - p.y)};
}

const Canvas& Rasters::get(const std::string& image, int w, int h) {
  const auto key = image + "@" + std::to_string(w) + "x" + std::to_string(h);
  auto found = cache_.find(key);
  if (found != cache_.end()) return found->second;
  std::ifstream in(content_ / image, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  Canvas c(w, h);
  SDL_Surface* raw = rasterise_svg(text.str(), w, h);
  EXPECT_NE(raw, nullptr) << image;
  if (raw) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    for (int y = 0; y < std::min(h, s->h); ++y)
      for (int x = 0; x < std::min(w, s->w); ++x) {
        const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        for (int k = 0; k < 4; ++k) c.at(x, y)[k] = p[k] / 255.0f;
      }
    SDL_FreeSurface(s);
  }
  // Map nodes do not move, so the returned reference survives later insertions.
  return cache_.emplace(key, std::move(c)).first->second;
}

Canvas paint(const DrawList& list, const Node& top, Rect area, int w, int h, Rasters& rasters) {
  Canvas out(w, h);
  const float sx = w / area.w, sy = h / area.h;
  for (const DrawItem& item : list.items) {
    if (item.kind != DrawItem::Kind::sprite || !under(item.node, top)) continue;
    const Rect r = world_rect(item);
    const int iw = std::max(1, static_cast<int>(std::lround(r.w * sx)));
    const int ih = std::max(1, static_cast<int>(std::lround(r.h * sy)));
    const Canvas& raster = rasters.get(item.image.str(), iw, ih);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Samples at the pixel's centre and turns rows over, since world y grows upwards: with
        // area.y 0, height 10 and sy 1, row 0 reads y 9.5.
        const Vec2 p{area.x + (x + 0.5f) / sx, area.y + area.h - (y + 0.5f) / sy};
        if (!r.contains(p) || (item.clip && !item.clip->contains(p))) continue;
        float u = (p.x - r.x) / r.w, v = (r.y + r.h - p.y) / r.h;
        if (item.flip_x) u = 1 - u;
        if (item.flip_y) v = 1 - v;
        const int ax = std::clamp(static_cast<int>(u * iw), 0, iw - 1);
        const int ay = std::clamp(static_cast<int>(v * ih), 0, ih - 1);
        const float* s = const_cast<Canvas&>(raster).at(ax, ay);
        const float a = s[3] * item.color.a;
        float* d = out.at(x, y);
        const float tint[3] = {item.color.r, item.color.g, item.color.b};
        // The source colour is weighted by its alpha here, so the canvas holds colours already
        // multiplied by alpha.
        for (int k = 0; k < 3; ++k) d[k] = s[k] * tint[k] * a + d[k] * (1 - a);
        d[3] = a + d[3] * (1 - a);
      }
  }
  return out;
}

}  // namespace corv::testing
