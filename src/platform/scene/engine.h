#pragma once
// The frame loop: input, clock, one scene step, then the draw list to the renderer. After the first
// frame the renderer is told of the backdrops of views not yet shown, to get them ready off the frame.
#include <cstdint>

#include "platform/scene/key_focus.h"
#include "platform/scene/scene.h"

namespace corv {

class Engine {
 public:
  explicit Engine(Scene& scene) : scene_(scene) {}
  Scene& scene() const { return scene_; }
  // The keyboard's focus on the scene (Tab, the arrows, Enter), played before each step.
  KeyFocus& key_focus() { return key_focus_; }
  // Runs one frame; false once the application was asked to quit.
  bool frame();
  // Runs up to `frames` frames; returns how many ran.
  std::uint64_t run(std::uint64_t frames);
  // Runs until quit.
  void run_forever();

  // Frames of a window on the real clock: a frame that would draw the picture already shown is not
  // drawn again (the renderer's present_if_changed).
  void set_skip_unchanged(bool skip) { skip_unchanged_ = skip; }
  // After a frame: how long the loop may wait for input before the next frame is due, in seconds of
  // game time. 0 while anything moves (input, a changed picture, a scene not at rest); once two frames
  // in a row changed nothing, the time to the next scheduled call (infinity: none).
  double rest_seconds() const;
  // Frames that drew (every frame unless unchanged frames are skipped).
  std::uint64_t drawn_frames() const { return drawn_frames_; }

 private:
  static bool input_active(const InputState& in, const InputState& before);

  Scene& scene_;
  KeyFocus key_focus_;
  bool skip_unchanged_ = false;
  int quiet_frames_ = 0;
  std::uint64_t drawn_frames_ = 0;
  InputState last_input_;
  DrawList with_notice_;  // the frame's list with the focus ring and the notice, while either is shown
  bool backdrops_told_ = false;
};

}  // namespace corv
