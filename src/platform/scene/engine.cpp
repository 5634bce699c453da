/*
 * Drives the scene one frame at a time: input is polled, key focus may rewrite it, the notice and
 * then the scene step with it, and the draw list goes to the renderer. A missing input, clock,
 * renderer or app service is tolerated. The last input and a count of quiet frames carry over
 * between frames and decide how long the caller may wait.
 */
#include "platform/scene/engine.h"

#include "platform/services/app_services.h"
#include "platform/services/clock.h"
#include "platform/services/input.h"
#include "platform/services/renderer.h"
#include "platform/widgets/backdrops.h"

namespace corv {

bool Engine::frame() {
  Services& s = scene_.services();
  InputState in = s.input ? s.input->poll() : InputState{};
  key_focus_.apply(scene_, in);
  const double dt = s.clock ? s.clock->next_frame_delta() : 1.0 / 60.0;
  Notice& notice = scene_.notice();
  notice.step(dt, in, scene_.screen_to_world(in.pointer), scene_.scaler().reference_size);
  scene_.step(dt, in);
  if (!s.renderer) return !in.quit_requested && !(s.app && s.app->quit_requested());
  const DrawList* list = &scene_.build_draw_list();
  if (notice.shown() || key_focus_.shown()) {
    with_notice_ = *list;
    key_focus_.emit_draw(scene_, with_notice_.items);
    notice.emit_draw(with_notice_.items, list->reference_size);
    list = &with_notice_;
  }
  bool drew = true;
  if (skip_unchanged_) drew = s.renderer->present_if_changed(*list, scene_.scaler());
  else s.renderer->present(*list, scene_.scaler());
  if (drew) ++drawn_frames_;
  // Compared before last_input_ is overwritten, so a pointer that moved since the previous frame
  // still counts as activity. Unless unchanged frames are skipped, drew stays true, the count
  // stays 0 and rest_seconds returns 0.
  const bool quiet = !drew && !input_active(in, last_input_) && scene_.at_rest();
  quiet_frames_ = quiet ? quiet_frames_ + 1 : 0;
  last_input_ = in;
  if (!backdrops_told_) s.renderer->prepare(hidden_backdrops(scene_));
  backdrops_told_ = true;
  return !in.quit_requested && !(s.app && s.app->quit_requested());
}

bool Engine::input_active(const InputState& in, const InputState& before) {
  return in.held || in.pressed || in.released || in.back_pressed || in.keys.any() || in.overlay_pressed || in.reload_pressed ||
         in.quit_requested || in.pointer.x != before.pointer.x || in.pointer.y != before.pointer.y;
}

double Engine::rest_seconds() const { return quiet_frames_ >= 2 ? scene_.next_due_in() : 0.0; }

// The frame that reports quitting is counted too: a quit during the third of 10 frames returns 3.
std::uint64_t Engine::run(std::uint64_t frames) {
  std::uint64_t n = 0;
  while (n < frames) {
    ++n;
    if (!frame()) break;
  }
  return n;
}

void Engine::run_forever() {
  while (frame()) {
  }
}

}  // namespace corv
