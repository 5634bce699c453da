#include "backends/web/web_input.h"

#include <emscripten/emscripten.h>

// Writes x, y, held, pressed, released, back into `out` and clears the page's per-frame flags.
EM_JS(void, corv_js_poll_input, (float* out), { Module.corv.pollInput(out); });

namespace corv {

InputState WebInput::poll() {
  float v[6] = {};
  corv_js_poll_input(v);
  InputState s;
  s.pointer = {v[0], v[1]};
  s.held = v[2] != 0;
  s.pressed = v[3] != 0;
  s.released = v[4] != 0;
  s.back_pressed = v[5] != 0;
  return s;
}

}  // namespace corv
