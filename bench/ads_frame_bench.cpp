// A frame of the ads fixture on Android while the stand-in ads work: every frame a fresh interstitial
// is requested and the one before it answers, so each frame hands events to the SDK's worker and runs
// the executor's actions. It stays far inside a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "ads/EMP_Script.h"
#include "app/component_setup.h"
#include "app/content_scene.h"
#include "backends/headless/headless_backend.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"

namespace corv {
namespace {

void BM_AdsFrame(benchmark::State& state) {
  BackendOptions options;
  options.platform = PlatformKind::android;
  HeadlessBackend backend(options);
  backend.log().capture = false;
  backend.log().print_level = LogLevel::error;
  backend.ads().set_load_delay(1.0 / 60);
  ComponentRegistry registry;
  register_all_components(registry);
  ContentScene game(std::string(CORV_TEST_DATA) + "/ads_game", backend.services(), registry);
  game.load();
  Engine engine(game.scene());
  engine.run(90);  // started, the first loads answered
  auto* emp = game.scene().root().require("Ads").get_component<EMP_Script>();
  for (auto _ : state) {
    emp->RequestInterstitial();
    engine.frame();
  }
  state.counters["interstitials"] = backend.ads().requested(StandInAds::Format::interstitial);
}
BENCHMARK(BM_AdsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corv
