/*
 * Copies the picture's file and pixel size into a sprite asset of its own at each activation, so a
 * picture replaced meanwhile appears at the next one.
 */
#include "services/SimpleRectangle.h"

#include <memory>

#include "platform/content/content_error.h"
#include "platform/scene/node.h"
#include "platform/widgets/sprite_renderer.h"
#include "platform/widgets/ui_image.h"

namespace corv {

void SimpleRectangle::on_enable() {
  sr = node().get_component<SpriteRenderer>();
  if (!sr) throw content_error(node().path() + ": SimpleRectangle needs a Sprite on its object");
  if (!m_Texture || !m_Texture->sprite) return;
  const SpriteAsset& picture = *m_Texture->sprite.asset;
  // A new asset, since setting the scale and pivot on the shared one would change the image
  // element too.
  auto asset = std::make_shared<SpriteAsset>();
  asset->file = picture.file;
  asset->pixel_width = picture.pixel_width;
  asset->pixel_height = picture.pixel_height;
  asset->pixels_per_unit = 100;
  asset->pivot = {0.5f, 0.5f};
  sr->sprite = SpriteRef{std::move(asset)};
}

}  // namespace corv
