#pragma once
// Waits between the frames of a window on the real clock.
namespace corv {

class FramePacer {
 public:
  virtual ~FramePacer() = default;
  // Called after each frame with how long the game may rest (the engine's rest_seconds, 0 while anything
  // moves): waits until the next frame is due (a frame interval after the last one), and while resting
  // until input arrives or `rest_seconds` have passed.
  virtual void wait(double rest_seconds) = 0;
};

}  // namespace corv
