#pragma once
// Something a backend draws above the game (in-game dialogs, stand-ins of platform screens) and that is
// offered the pointer before the game. Items are in world space, like the game's draw list.
#include <vector>

#include "platform/services/draw_list.h"
#include "platform/services/input.h"

namespace corv {

class Overlay {
 public:
  virtual ~Overlay() = default;
  // Appends this frame's items; drawn after the game, in the order they are appended.
  virtual void emit_draw(DrawItems& out) = 0;
  // Offered this frame's input (pointer also in world space) before the game; true when the overlay
  // takes it, and the game then sees no press, hold or release.
  virtual bool take_input(const InputState& input, Vec2 world) = 0;
};

}  // namespace corv
