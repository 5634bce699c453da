#pragma once
// Shared scene data: the six inventory box skins, the cursor images and the particle effects.
#include <array>
#include <vector>

#include "platform/base/math.h"
#include "platform/content/assets.h"
#include "platform/scene/component.h"

namespace corv {

class BoxCollider;
class ParticleEffect;

enum class CursorMode { automatic, force_software };

class Custom_Script : public Component {
 public:
  SpriteRef box_sprite1, box_sprite2, box_sprite3, box_sprite4, box_sprite5, box_sprite6;
  std::vector<SpriteRef> cursor_arr;
  CursorMode cursorMode = CursorMode::automatic;
  Vec2 hotSpot{0, 0};
  ParticleEffect* hit_eff = nullptr;
  ParticleEffect* open_eff = nullptr;
  ParticleEffect* obj_col_eff = nullptr;
  std::vector<BoxCollider*> colliders{nullptr, nullptr};

  // Skin 0..5 (box_sprite1 .. box_sprite6).
  const SpriteRef& box_sprite(int index) const;
  // Shows cursor image `index` of cursor_arr with the hot spot (0: normal, 1: over a zoom trigger).
  void set_cursor(int index);
};

}  // namespace corv
