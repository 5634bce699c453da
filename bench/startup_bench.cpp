// Start-up of the desktop backend to the first drawn frame: SDL, the window, the renderer, audio and the
// web client, a scene of about 200 rectangles and a few SVG sprites, one frame drawn and shown.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "backends/sdl/sdl_backend.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/shapes.h"

namespace corv {
namespace {

class BenchSprite : public Component {
 public:
  BenchSprite() { renders_ = true; }
  DrawItem item;
  void emit_draw(std::vector<DrawItem>& out) const override { out.push_back(item); }
};

void build_scene(Node& root) {
  for (int i = 0; i < 200; ++i) {
    Node& n = root.add_child("rect" + std::to_string(i));
    n.local_position = {static_cast<float>(i % 20 * 60 - 570), static_cast<float>(i / 20 * 60 - 270), 0};
    n.sort_order = i % 3;
    auto& r = n.add_component<RectShape>();
    r.size = {50, 50};
    r.fill = {static_cast<float>(i % 7) / 7, static_cast<float>(i % 5) / 5, 0.5f, 1};
  }
  for (int i = 0; i < 4; ++i) {
    Node& n = root.add_child("sprite" + std::to_string(i));
    n.local_position = {static_cast<float>(i * 200 - 300), 200, 0};
    auto& s = n.add_component<BenchSprite>();
    s.item.kind = DrawItem::Kind::sprite;
    s.item.image = "square.svg";
    s.item.local = {-64.0f * (i + 1) / 2, -64.0f * (i + 1) / 2, 64.0f * (i + 1), 64.0f * (i + 1)};
  }
}

void BM_StartupToFirstFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  BackendOptions options;
  options.content_dir = CORV_TEST_DATA "/sdl";
  options.data_dir = "/tmp/corvanth_startup_bench";
  options.log_level = LogLevel::error;
  SdlWindowOptions window;
  window.vsync = false;
  for (auto _ : state) {
    std::string error;
    auto backend = SdlBackend::create(options, window, error);
    if (!backend) {
      state.SkipWithError(error.c_str());
      return;
    }
    Scene scene(backend->services());
    build_scene(scene.root());
    scene.start();
    Engine engine(scene);
    engine.frame();
    benchmark::DoNotOptimize(backend->renderer().frames());
  }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace corv
