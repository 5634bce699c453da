#include "platform/widgets/selection_marks.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/collision.h"
#include "platform/scene/node.h"

namespace corv {

namespace {

// In reference pixels: the bright band, the dark edges beside it, the gap to what is marked, the
// length of a corner mark's arms.
constexpr float kBand = 4, kEdge = 3, kGap = 5, kArm = 18;
constexpr Color kBright{1.0f, 0.86f, 0.30f, 1.0f};
constexpr Color kDark{0.06f, 0.04f, 0.02f, 0.92f};

void add_rect(DrawItems& out, Rect r, Color color) {
  DrawItem& item = out.emplace_back();
  item.kind = DrawItem::Kind::rect;
  item.local = r;
  item.color = color;
}

// An outline of thickness t just outside `r`.
void outline(DrawItems& out, Rect r, float t, Color color) {
  add_rect(out, {r.x - t, r.y - t, r.w + 2 * t, t}, color);
  add_rect(out, {r.x - t, r.y + r.h, r.w + 2 * t, t}, color);
  add_rect(out, {r.x - t, r.y, t, r.h}, color);
  add_rect(out, {r.x + r.w, r.y, t, r.h}, color);
}

Rect grown(Rect r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

}  // namespace

void emit_focus_ring(DrawItems& out, Rect r, float pixel) {
  r = grown(r, kGap * pixel);
  outline(out, r, kEdge * pixel, kDark);
  outline(out, grown(r, kEdge * pixel), kBand * pixel, kBright);
  outline(out, grown(r, (kEdge + kBand) * pixel), kEdge * pixel, kDark);
}

void emit_corner_marks(DrawItems& out, Rect r, float pixel) {
  // Inside the edges, so that they stay clear of neighbours and of a focus ring around the same thing.
  r = grown(r, -kEdge * pixel);
  const float t = kBand * pixel, e = kEdge * pixel, arm = std::min(kArm * pixel, std::min(r.w, r.h) / 3);
  for (const bool dark : {true, false})
    for (const int corner : {0, 1, 2, 3}) {
      const bool right = (corner & 1) != 0, top = (corner & 2) != 0;
      const float g = dark ? e : 0;
      const Color c = dark ? kDark : kBright;
      const float along_x = right ? r.x + r.w - arm : r.x, edge_y = top ? r.y + r.h - t : r.y;
      const float edge_x = right ? r.x + r.w - t : r.x, along_y = top ? r.y + r.h - arm : r.y;
      add_rect(out, {along_x - g, edge_y - g, arm + 2 * g, t + 2 * g}, c);
      add_rect(out, {edge_x - g, along_y - g, t + 2 * g, arm + 2 * g}, c);
    }
}

void SelectionMarks::emit_draw(DrawItems& out) const {
  const auto* box = node().get_component<BoxCollider>();
  if (!box) return;
  // One reference pixel in the node's own units (a piece may sit in a panel of scale 100).
  const Affine2 world = node().world_matrix();
  const float scale = std::sqrt(std::abs(world.a * world.d - world.b * world.c));
  if (scale <= 0) return;
  emit_corner_marks(out, {box->offset.x - box->size.x / 2, box->offset.y - box->size.y / 2, box->size.x, box->size.y},
                    1 / scale);
}

}  // namespace corv
