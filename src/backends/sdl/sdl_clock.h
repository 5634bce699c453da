#pragma once
// Real time from SDL's performance counter; one frame's delta is clamped so a stall does not jump the game.
#include <SDL.h>

#include <algorithm>

#include "platform/services/clock.h"

namespace corv {

class SdlClock : public Clock {
 public:
  explicit SdlClock(double max_delta = 0.1) : max_delta_(max_delta) {}
  double next_frame_delta() override {
    return delta_at(SDL_GetPerformanceCounter(), SDL_GetPerformanceFrequency());
  }
  // The delta for a frame that starts at counter value `now` (`frequency` counts a second); the
  // first frame is 1/60 s.
  double delta_at(Uint64 now, Uint64 frequency) {
    if (!started_) {
      started_ = true;
      last_ = now;
      return 1.0 / 60.0;
    }
    const double dt = now >= last_ ? static_cast<double>(now - last_) / static_cast<double>(frequency) : 0.0;
    last_ = now;
    return std::clamp(dt, 0.0, max_delta_);
  }

 private:
  double max_delta_;
  bool started_ = false;
  Uint64 last_ = 0;
};

}  // namespace corv
