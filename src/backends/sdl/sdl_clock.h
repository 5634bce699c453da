#pragma once
// Real time from SDL's performance counter; one frame's delta is clamped so a stall does not jump the game,
// except by the time the loop chose to rest (rested), which the game counts whole.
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
    const double limit = max_delta_ + rested_;
    rested_ = 0;
    return std::clamp(dt, 0.0, limit);
  }
  // The loop rested `seconds` before the next frame: that frame's delta may be as much longer.
  void rested(double seconds) { rested_ += std::max(0.0, seconds); }

 private:
  double max_delta_;
  double rested_ = 0;
  bool started_ = false;
  Uint64 last_ = 0;
};

}  // namespace corv
