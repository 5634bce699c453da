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
    const Uint64 now = SDL_GetPerformanceCounter();
    if (last_ == 0) {
      last_ = now;
      return 1.0 / 60.0;
    }
    const double dt = static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
    last_ = now;
    return std::clamp(dt, 0.0, max_delta_);
  }

 private:
  double max_delta_;
  Uint64 last_ = 0;
};

}  // namespace corv
