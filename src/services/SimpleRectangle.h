#pragma once
// Shows the picture of an image element (the screen capture) as its object's sprite, centred,
// 100 pixels per world unit, each time the object becomes active.
#include "platform/scene/component.h"

namespace corv {

class SpriteRenderer;
class UiImage;

class SimpleRectangle : public Component {
 public:
  UiImage* m_Texture = nullptr;

  void on_enable() override;

 private:
  SpriteRenderer* sr = nullptr;
};

}  // namespace corv
