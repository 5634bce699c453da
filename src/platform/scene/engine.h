#pragma once
// The frame loop: input, clock, one scene step, then the draw list to the renderer. After the first
// frame the renderer is told of the backdrops of views not yet shown, to get them ready off the frame.
#include <cstdint>

#include "platform/scene/scene.h"

namespace corv {

class Engine {
 public:
  explicit Engine(Scene& scene) : scene_(scene) {}
  Scene& scene() const { return scene_; }
  // Runs one frame; false once the application was asked to quit.
  bool frame();
  // Runs up to `frames` frames; returns how many ran.
  std::uint64_t run(std::uint64_t frames);
  // Runs until quit.
  void run_forever();

 private:
  Scene& scene_;
  bool backdrops_told_ = false;
  DrawList with_notice_;  // the frame's list and the notice, while one is shown
};

}  // namespace corv
