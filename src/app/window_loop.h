#pragma once
// The frame loop of a window on the real clock: frames until quit, unchanged frames not drawn again,
// and between frames the pacer's wait, which at rest sleeps until input or the next scheduled call.
// A rest is cut to kLookInterval so that the content folder is still looked at for changes.
#include <functional>

namespace corv {

class Engine;
class FramePacer;

inline constexpr double kLookInterval = 0.5;  // seconds

// `engine` gives the running game's engine (a reload replaces it); `after_frame` runs after each
// frame, told whether it is time to look at the content folder (every 30 frames, and after each
// rest of kLookInterval).
void run_window_loop(const std::function<Engine&()>& engine, FramePacer& pacer,
                     const std::function<void(bool look_at_files)>& after_frame);

}  // namespace corv
