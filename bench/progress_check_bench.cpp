// The progress check of `corvanth --check` on the built-in game: the model built from the loaded
// scene (each board's search included), the search from a new game and the reports. Goal: well
// under a second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/component_setup.h"
#include "app/content_scene.h"
#include "app/progress/progress_checks.h"
#include "app/progress/progress_model.h"
#include "app/progress/progress_search.h"
#include "backends/headless/headless_backend.h"
#include "platform/content/scene_loader.h"
#include "platform/scene/component_registry.h"

namespace corv {
namespace {

struct BuiltinScene {
  BackendOptions options;
  HeadlessBackend backend{options};
  ComponentRegistry registry;
  ContentScene game;
  BuiltinScene() : game((register_all_components(registry), CORV_SOURCE_CONTENT), backend.services(), registry) {
    backend.log().capture = false;
    game.load();
  }
};

void BM_ProgressCheckBuiltinGame(benchmark::State& state) {
  BuiltinScene b;
  std::string summary;
  for (auto _ : state) {
    std::vector<LoadProblem> problems;
    check_progress(b.game.scene(), problems, &summary);
    if (!problems.empty()) state.SkipWithError(problems.front().message.c_str());
    benchmark::DoNotOptimize(problems);
  }
  state.SetLabel(summary);
}
BENCHMARK(BM_ProgressCheckBuiltinGame)->Unit(benchmark::kMillisecond);

// The search alone, on a model built once.
void BM_ProgressSearchBuiltinGame(benchmark::State& state) {
  BuiltinScene b;
  const ProgressModel model = build_progress_model(b.game.scene());
  for (auto _ : state) {
    const ProgressSearch search(model);
    benchmark::DoNotOptimize(search.run());
  }
}
BENCHMARK(BM_ProgressSearchBuiltinGame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corv
