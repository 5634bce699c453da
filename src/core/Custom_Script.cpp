/*
 * Looks up box skins and cursor images by checked index, and hands the chosen cursor to the scene
 * with the component's hot spot and mode.
 */
#include "core/Custom_Script.h"

#include "platform/content/content_error.h"
#include "platform/scene/scene.h"

namespace corv {

const SpriteRef& Custom_Script::box_sprite(int index) const {
  // Pointers are stored so that the returned reference names the component's own field, not a
  // local copy.
  const std::array<const SpriteRef*, 6> skins{&box_sprite1, &box_sprite2, &box_sprite3,
                                              &box_sprite4, &box_sprite5, &box_sprite6};
  return *checked_at(skins, index, "box skin");
}

void Custom_Script::set_cursor(int index) {
  const SpriteRef& image = checked_at(cursor_arr, index, "cursor image");
  scene().set_cursor(&image, hotSpot, cursorMode == CursorMode::force_software);
}

}  // namespace corv
