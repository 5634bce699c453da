// The floor of the web page's first frame: an Emscripten program that fills its canvas in its first
// animation frame and notes when that frame was drawn (window.firstFrameAt, milliseconds after the
// start of navigation), as the game's page notes its own.
#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

EM_BOOL first_frame(double, void*) {
  EM_ASM({
    const ctx = document.getElementById('canvas').getContext('2d');
    ctx.fillStyle = '#2a1e14';
    ctx.fillRect(0, 0, 1280, 720);
    window.firstFrameAt = performance.now();
  });
  return EM_FALSE;
}

}  // namespace

int main() {
  emscripten_request_animation_frame(first_frame, nullptr);
  return 0;
}
