/*
 * Wraps a downloaded image in a sprite asset and gives the renderer the picture under the same
 * generated name.
 */
#include "promo/icon_sprite.h"

#include <string>

#include "platform/scene/scene.h"
#include "platform/services/renderer.h"

namespace corv {

namespace {

// Kept in the scene's store, so successive icons get "@icon/1", "@icon/2" and do not share a name.
struct IconNames {
  int next = 1;
};

}  // namespace

SpriteRef icon_sprite(Scene& scene, std::shared_ptr<const Image> image) {
  if (!image || image->width <= 0 || image->height <= 0) return {};
  auto asset = std::make_shared<SpriteAsset>();
  asset->file = "@icon/" + std::to_string(scene.store<IconNames>().next++);
  asset->pixel_width = image->width;
  asset->pixel_height = image->height;
  asset->pixels_per_unit = 10;
  asset->pivot = {0, 0};
  if (Renderer* renderer = scene.services().renderer) renderer->add_image(asset->file, std::move(image));
  return SpriteRef{std::move(asset)};
}

}  // namespace corv
