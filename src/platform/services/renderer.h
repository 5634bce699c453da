#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/services/draw_list.h"
#include "platform/services/http.h"

namespace corv {

struct SpriteRef;

// Maps the reference canvas onto the window: scale by width, by height or a blend ("match" 0..1),
// centred, letterboxed. World space: reference pixels, origin at the canvas centre, y up.
struct CanvasScaler {
  Vec2 reference_size{1280, 720};
  float match = 0;  // 0: match width, 1: match height

  float scale_for(Vec2 window) const;
  Vec2 screen_to_world(Vec2 screen, Vec2 window) const;
  Vec2 world_to_screen(Vec2 world, Vec2 window) const;
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual Vec2 window_size() const = 0;
  virtual void present(const DrawList& list, const CanvasScaler& scaler) = 0;
  // Presents the list unless the window already shows exactly what it would draw (then nothing is
  // drawn, and a waiting capture of that picture ends); true when it drew. A renderer that cannot tell
  // always draws.
  virtual bool present_if_changed(const DrawList& list, const CanvasScaler& scaler) {
    present(list, scaler);
    return true;
  }
  // Changes the pointer cursor (nullptr or an empty sprite: the system's arrow).
  virtual void set_cursor(const SpriteRef* /*image*/, Vec2 /*hot_spot*/, bool /*force_software*/) {}
  // A picture made at run time (a downloaded icon), drawn from then on for sprites whose image is
  // `name` (names start with '@'); a later picture under the same name replaces it.
  virtual void add_image(const std::string& /*name*/, std::shared_ptr<const Image> /*image*/) {}
  // Sprites that may be drawn soon (the backdrops of views not yet shown), with their world transforms:
  // a renderer may get their pictures ready off the frame, so that showing them does not stall.
  virtual void prepare(const std::vector<DrawItem>& /*items*/) {}
};

}  // namespace corv
