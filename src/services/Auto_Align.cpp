/*
 * Measures the sprite of "b1" once at start, as its local size times its world scale, and writes
 * two debug lines, width first.
 */
#include "services/Auto_Align.h"

#include <cmath>
#include <string>

#include "platform/content/content_error.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/widgets/sprite_renderer.h"

namespace corv {

void Auto_Align::on_start() {
  Node& b1 = node().require("b1");
  auto* sprite = b1.get_component<SpriteRenderer>();
  if (!sprite) throw content_error(b1.path() + " has no Sprite");
  const Rect r = sprite->local_rect();
  const Vec3 scale = b1.world_scale();
  // `fabs` keeps a mirrored object positive: width 2 at scale -1.5 logs 300.
  scene().log().debug(std::to_string(std::fabs(r.w * scale.x) * 100));
  scene().log().debug(std::to_string(std::fabs(r.h * scale.y) * 100));
}

}  // namespace corv
