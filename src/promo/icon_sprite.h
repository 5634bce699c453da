#pragma once
// A downloaded icon as a sprite: the whole picture, pivot at the lower-left corner, 10 pixels per
// world unit, drawn under a run-time image name.
#include <memory>

#include "platform/content/assets.h"
#include "platform/services/http.h"

namespace corv {

class Scene;

// An empty sprite when the picture is missing or empty.
SpriteRef icon_sprite(Scene& scene, std::shared_ptr<const Image> image);

}  // namespace corv
