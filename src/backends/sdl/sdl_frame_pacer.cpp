/*
 * Holds frames back until interval_ has passed since the previous wait ended. Without a rest it
 * simply delays; with one it waits for an event and reports the time really slept to the clock.
 * frame_start_ carries the end of one wait into the next.
 */
#include "backends/sdl/sdl_frame_pacer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace corv {

namespace {

// How often a driver that cannot block on its events is looked at while resting.
constexpr Uint32 kPollSliceMs = 25;

double seconds_between(Uint64 from, Uint64 to) {
  return to > from ? static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency()) : 0.0;
}

}  // namespace

SdlFramePacer::SdlFramePacer(SdlClock& clock, double interval) : clock_(clock), interval_(interval) {
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string_view name = driver ? driver : "";
  driver_waits_ = name != "offscreen" && name != "dummy" && name != "evdev";
}

// Either way the event stays queued for the input poll. When polling, 60 ms goes as 25, 25 and 10;
// step never exceeds ms, so the unsigned count ends at exactly 0.
bool SdlFramePacer::wait_event(Uint32 ms) {
  if (driver_waits_) return SDL_WaitEventTimeout(nullptr, static_cast<int>(ms)) == 1;
  for (;;) {
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
    if (ms == 0) return false;
    const Uint32 step = std::min(ms, kPollSliceMs);
    SDL_Delay(step);
    ms -= step;
  }
}

void SdlFramePacer::wait(double rest_seconds) {
  const Uint64 start = frame_start_ ? frame_start_ : SDL_GetPerformanceCounter();
  const double since = seconds_between(start, SDL_GetPerformanceCounter());
  // After 10 ms of work at 60 frames a second about 6.7 ms remain, delayed as 7.
  const double until_next = std::max(0.0, interval_ - since);
  if (rest_seconds <= 0) {
    if (until_next > 0) SDL_Delay(static_cast<Uint32>(std::lround(until_next * 1000)));
  } else {
    const double rest = std::max(rest_seconds, until_next);
    const Uint64 rest_start = SDL_GetPerformanceCounter();
    // A rest of days is woken by input; the event wait takes an int of milliseconds.
    wait_event(static_cast<Uint32>(std::lround(std::min(rest, 3600.0) * 1000)));
    clock_.rested(seconds_between(rest_start, SDL_GetPerformanceCounter()));
  }
  frame_start_ = SDL_GetPerformanceCounter();
}

}  // namespace corv
