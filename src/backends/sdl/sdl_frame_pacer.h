#pragma once
// Frame pacing of the desktop window by the performance counter, whatever the renderer claims about
// vsync (SDL's software renderer reports it and never waits). Frames come at most `interval` apart
// while anything moves; at rest the pacer sleeps in SDL's event wait until input or the rest is over,
// and tells the clock so that game time counts the rest whole.
#include <SDL.h>

#include "backends/sdl/sdl_clock.h"
#include "platform/services/frame_pacer.h"

namespace corv {

class SdlFramePacer : public FramePacer {
 public:
  explicit SdlFramePacer(SdlClock& clock, double interval = 1.0 / 60.0);
  void wait(double rest_seconds) override;

 private:
  // True when an event is waiting; waits at most `ms` for one.
  bool wait_event(Uint32 ms);

  SdlClock& clock_;
  double interval_;
  bool driver_waits_;  // the video driver can block on its events (not offscreen or dummy)
  Uint64 frame_start_ = 0;
};

}  // namespace corv
