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
  const double dt = s.clock ? s.clock->next_frame_delta() : 1.0 / 60.0;
  Notice& notice = scene_.notice();
  notice.step(dt, in, scene_.screen_to_world(in.pointer), scene_.scaler().reference_size);
  scene_.step(dt, in);
  if (!s.renderer) return !in.quit_requested && !(s.app && s.app->quit_requested());
  const DrawList& list = scene_.build_draw_list();
  if (notice.shown()) {
    with_notice_ = list;
    notice.emit_draw(with_notice_.items, list.reference_size);
    s.renderer->present(with_notice_, scene_.scaler());
  } else {
    s.renderer->present(list, scene_.scaler());
  }
  if (!backdrops_told_) s.renderer->prepare(hidden_backdrops(scene_));
  backdrops_told_ = true;
  return !in.quit_requested && !(s.app && s.app->quit_requested());
}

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
