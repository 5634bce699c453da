#include "backends/web/web_main_loop.h"

#include <emscripten/emscripten.h>

namespace corv {

void run_web_main_loop(void (*frame)(void*), void* arg) { emscripten_set_main_loop_arg(frame, arg, 0, false); }

void pause_web_main_loop(bool paused) {
  if (paused)
    emscripten_pause_main_loop();
  else
    emscripten_resume_main_loop();
}

double web_now_ms() { return emscripten_get_now(); }

}  // namespace corv
