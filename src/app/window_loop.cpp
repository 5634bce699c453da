/*
 * Runs frames with a wait after each until Engine::frame returns false, which ends the loop
 * without a last after_frame call.
 */
#include "app/window_loop.h"

#include <algorithm>
#include <cstdint>

#include "platform/scene/engine.h"
#include "platform/services/frame_pacer.h"

namespace corv {

void run_window_loop(const std::function<Engine&()>& engine, FramePacer& pacer,
                     const std::function<void(bool look_at_files)>& after_frame) {
  for (std::uint64_t n = 1;; ++n) {
    // Asked for on each pass, because a reload may have replaced the engine.
    Engine& e = engine();
    e.set_skip_unchanged(true);
    if (!e.frame()) return;
    const double rest = std::min(e.rest_seconds(), kLookInterval);
    after_frame(n % 30 == 0 || rest >= kLookInterval);
    pacer.wait(rest);
  }
}

}  // namespace corv
