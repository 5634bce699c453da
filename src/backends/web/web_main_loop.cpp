/*
 * Starts, pauses and resumes the game's frames through Emscripten's main loop.
 */
#include "backends/web/web_main_loop.h"

#include <emscripten/emscripten.h>

namespace corv {

// The 0 selects requestAnimationFrame timing, and false makes the call return instead of unwinding
// its caller.
void run_web_main_loop(void (*frame)(void*), void* arg) { emscripten_set_main_loop_arg(frame, arg, 0, false); }

void pause_web_main_loop(bool paused) {
  if (paused)
    emscripten_pause_main_loop();
  else
    emscripten_resume_main_loop();
}

EM_JS(void, corv_js_rest, (double ms), { Module.corv.rest(ms); });

void rest_web_main_loop(double seconds) {
  emscripten_pause_main_loop();
  corv_js_rest(seconds * 1000.0);
}

double web_now_ms() { return emscripten_get_now(); }

}  // namespace corv
