/*
 * Walks the whole node tree depth first, asks the enabled sprites on inactive nodes for their draw
 * items, and keeps those whose world bounds contain the reference canvas, taken as centred on the
 * world origin.
 */
#include "platform/widgets/backdrops.h"

#include "platform/scene/scene.h"
#include "platform/widgets/sprite_renderer.h"

namespace corv {

std::vector<DrawItem> hidden_backdrops(Scene& scene) {
  std::vector<DrawItem> out;
  const Vec2 canvas = scene.scaler().reference_size;
  DrawItems drawn;
  auto walk = [&](auto& self, const Node& node) -> void {
    if (node.destroyed()) return;
    if (!node.active_in_hierarchy()) {
      for (const auto& c : node.components()) {
        const auto* sprite = dynamic_cast<const SpriteRenderer*>(c.get());
        if (!sprite || !sprite->enabled() || sprite->destroyed()) continue;
        drawn.clear();
        sprite->emit_draw(drawn);
        for (DrawItem& item : drawn) {
          item.transform = node.world_matrix();
          const Rect r = transformed_bounds(item.transform, item.local);
          // On a 1280 by 720 canvas, bounds from (-640, -360) to (640, 360) just pass; a sprite
          // 1279 wide is left out.
          if (r.x <= -canvas.x / 2 && r.y <= -canvas.y / 2 && r.x + r.w >= canvas.x / 2 && r.y + r.h >= canvas.y / 2)
            out.push_back(std::move(item));
        }
      }
    }
    for (const auto& child : node.children()) self(self, *child);
  };
  walk(walk, scene.root());
  return out;
}

}  // namespace corv
