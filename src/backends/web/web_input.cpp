#include "backends/web/web_input.h"

#include <emscripten/emscripten.h>

// Writes x, y, held, pressed, released, back and the focus keys' bits (Tab, Shift+Tab, left, right,
// up, down, Enter from bit 0 on) into `out` and clears the page's per-frame flags.
EM_JS(void, corv_js_poll_input, (float* out), { Module.corv.pollInput(out); });

namespace corv {

InputState WebInput::poll() {
  float v[7] = {};
  corv_js_poll_input(v);
  InputState s;
  s.pointer = {v[0], v[1]};
  s.held = v[2] != 0;
  s.pressed = v[3] != 0;
  s.released = v[4] != 0;
  s.back_pressed = v[5] != 0;
  const auto bits = static_cast<unsigned>(v[6]);
  const auto bit = [bits](int n) { return (bits >> n & 1u) != 0; };
  s.keys = {bit(0), bit(1), bit(2), bit(3), bit(4), bit(5), bit(6)};
  return s;
}

}  // namespace corv
