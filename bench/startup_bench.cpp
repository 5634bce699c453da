// Start-up of the desktop game to its first drawn frame with the built-in content: SDL, the window,
// the renderer, audio and the web client, the registry, loading the scene file, the scene root's
// start-up (including the save file) and one frame drawn and shown.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/component_setup.h"
#include "app/content_scene.h"
#include "backends/sdl/sdl_backend.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"

namespace corv {
namespace {

void BM_StartupToFirstFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::string content = CORV_SOURCE_CONTENT;
  if (!std::filesystem::exists(content + "/scene.json")) {
    state.SkipWithError("no built-in content");
    return;
  }
  const std::string data = (std::filesystem::temp_directory_path() / "corvanth_startup_bench").string();
  BackendOptions options;
  options.content_dir = content;
  options.data_dir = data;
  options.log_level = LogLevel::error;
  SdlWindowOptions window;
  window.vsync = false;
  for (auto _ : state) {
    std::filesystem::remove_all(data);  // a first launch: start-up writes the save file
    std::filesystem::create_directories(data);
    std::string error;
    auto backend = SdlBackend::create(options, window, error);
    if (!backend) {
      state.SkipWithError(error.c_str());
      return;
    }
    ComponentRegistry registry;
    register_all_components(registry);
    ContentScene game(content, backend->services(), registry);
    if (!game.load().ok()) {
      state.SkipWithError("the built-in content does not load");
      return;
    }
    Engine engine(game.scene());
    engine.frame();
    benchmark::DoNotOptimize(backend->renderer().frames());
  }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace corv
