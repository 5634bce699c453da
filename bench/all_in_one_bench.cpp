// A frame of an open all-in-one board of 25 pieces while pieces keep exchanging: the move tweens,
// the spin-free glide, and the fading trail (one copy of the move-effect template a frame, each
// living half the move). Goal: inside the engine's 0.2 ms frame budget.
#include <benchmark/benchmark.h>

#include <string>

#include "app/component_setup.h"
#include "app/content_scene.h"
#include "backends/headless/headless_backend.h"
#include "core/Global.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "puzzles/Swap_All_in_One.h"

namespace corv {
namespace {

void BM_AllInOneFrame(benchmark::State& state) {
  BackendOptions options;
  HeadlessBackend backend(options);
  backend.log().capture = false;
  backend.log().print_level = LogLevel::error;
  ComponentRegistry registry;
  register_all_components(registry);
  ContentScene game(std::string(CORV_TEST_DATA) + "/boards_all_in_one_swap", backend.services(), registry);
  game.load();
  Engine engine(game.scene());
  engine.run(5);
  Scene& scene = game.scene();
  Global::Shared& s = Global::shared(scene);
  Node& view = scene.root().require("zoom_container/zoom3");
  s.current_zoom = 3;
  s.zoom = true;
  view.set_active(true);
  engine.run(2);
  auto* board = view.require("board").get_component<Swap_All_in_One>();
  if (!board || board->total_objects != 25) throw std::logic_error("expected the 25-piece board in view 3");
  Node& a = view.require("board/b7");
  Node& b = view.require("board/b8");
  int moves = 0;
  auto exchange = [&] {
    for (Node* n : {&a, &b}) {
      board->current_target = n;
      board->click_fun();
    }
    ++moves;
  };
  exchange();
  engine.run(20);  // the trail at its full length
  for (auto _ : state) {
    if (board->move) exchange();
    engine.frame();
  }
  int copies = 0;
  for (const auto& c : view.require("board").children()) copies += c->name == "move_effect";
  state.counters["moves"] = moves;
  state.counters["trail_copies"] = copies;
}
BENCHMARK(BM_AllInOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corv
