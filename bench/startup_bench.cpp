// Start-up of the desktop game to its first drawn frame with the built-in content: SDL, the window,
// the renderer, audio and the web client, the registry, loading the scene file, the scene root's
// start-up (including the save file) and one frame drawn and shown. Against it, a bare SDL2 program
// that starts the same libraries and shows one cleared frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/component_setup.h"
#include "app/content_scene.h"
#include "backends/sdl/sdl_backend.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "sdl_floor.h"

namespace corv {
namespace {

// With a warm raster cache (filled before the measured runs), or with none (every SVG rasterised).
void startup(benchmark::State& state, bool cached) {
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
  const std::string rasters = data + "_rasters";
  std::filesystem::remove_all(rasters);
  window.raster_cache = cached ? rasters : std::string();
  auto once = [&]() -> bool {
    std::filesystem::remove_all(data);  // a first launch: start-up writes the save file
    std::filesystem::create_directories(data);
    std::string error;
    auto backend = SdlBackend::create(options, window, error);
    if (!backend) {
      state.SkipWithError(error.c_str());
      return false;
    }
    ComponentRegistry registry;
    register_all_components(registry);
    ContentScene game(content, backend->services(), registry);
    if (!game.load().ok()) {
      state.SkipWithError("the built-in content does not load");
      return false;
    }
    Engine engine(game.scene());
    engine.frame();
    benchmark::DoNotOptimize(backend->renderer().frames());
    return true;
  };
  if (cached && !once()) return;
  for (auto _ : state)
    if (!once()) return;
}

void BM_StartupToFirstFrame(benchmark::State& state) { startup(state, true); }
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StartupColdRasters(benchmark::State& state) { startup(state, false); }
BENCHMARK(BM_StartupColdRasters)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StartupSdlBaseline(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (auto _ : state) {
    if (!bench::start_floor_libraries()) {
      state.SkipWithError(SDL_GetError());
      return;
    }
    SDL_Window* window = SDL_CreateWindow("baseline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE) : nullptr;
    if (renderer) {
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderClear(renderer);
      SDL_RenderPresent(renderer);
      SDL_DestroyRenderer(renderer);
    }
    if (window) SDL_DestroyWindow(window);
    bench::stop_floor_libraries();
    if (!renderer) state.SkipWithError("no window or renderer");
  }
}
BENCHMARK(BM_StartupSdlBaseline)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace corv
