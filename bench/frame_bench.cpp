// One engine frame (step and draw list) over a scene of the size a large room reaches: 2,000 drawn
// nodes three levels deep, a few hundred colliders, per-frame components, repeating delayed calls,
// 200 running tweens and a pointer that moves every frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "platform/base/log.h"
#include "platform/scene/collision.h"
#include "platform/scene/scene.h"
#include "platform/services/scripted_input.h"
#include "platform/widgets/shapes.h"

namespace corv {
namespace {

class Spinner : public Component {
 public:
  void on_update() override { node().local_rotation.z += 0.5f; }
};

class Ticker : public Component {
 public:
  int ticks = 0;
  void on_start() override { invoke_fn("tick", [this] { ++ticks; }, 0.05, 0.1); }
};

struct BenchScene {
  SilentLog log;
  ScriptedInput input;
  Scene scene{Services{.log = &log}};
  int nodes = 0;

  BenchScene() {
    log.capture = false;
    constexpr int kRooms = 10, kPanels = 10, kItems = 18;  // 10 + 100 + 1,800 + the 90 extra below
    for (int r = 0; r < kRooms; ++r) {
      Node& room = add(scene.root(), "room" + std::to_string(r), {640, 360, 0}, 1200);
      for (int p = 0; p < kPanels; ++p) {
        Node& panel = add(room, "panel" + std::to_string(p), {-500.0f + 110.0f * p, 0, 0}, 100);
        if (p % 2 == 0) panel.sort_order = 1;
        for (int i = 0; i < kItems + (p < 9 ? 1 : 0); ++i) {
          Node& item = add(panel, "obj" + std::to_string(i), {0, -300.0f + 33.0f * i, 0}, 30);
          if (nodes % 6 == 0) item.add_component<BoxCollider>().size = {30, 30};
          if (nodes % 10 == 0) item.add_component<Spinner>();
          if (nodes % 40 == 0) item.add_component<Ticker>();
        }
      }
    }
    scene.start();
    scene.tweens().seed(1);
    int tweened = 0;
    for (const auto& room : scene.root().children())
      for (const auto& panel : room->children())
        for (const auto& item : panel->children()) {
          if (tweened >= 200 || (item->sibling_index() % 3) != 1) continue;
          const double d = 0.5 + 0.01 * (tweened % 37);
          switch (tweened % 4) {
            case 0: scene.tweens().local_move_y(*item, item->local_position.y + 5, d).loops(-1, LoopType::yoyo); break;
            case 1: scene.tweens().scale(*item, {1.2f, 1.2f, 1}, d).ease(Ease::InOutSine).loops(-1, LoopType::yoyo); break;
            case 2: scene.tweens().fade(*item, 0.3f, d).ease(Ease::Linear).loops(-1, LoopType::restart); break;
            default: scene.tweens().rotate(*item, {0, 0, 30}, d).ease(Ease::OutBack).loops(-1, LoopType::yoyo); break;
          }
          ++tweened;
        }
    if (scene.tweens().active_count() != 200) throw std::logic_error("expected 200 tweens");
  }

  Node& add(Node& parent, std::string name, Vec3 pos, float size) {
    Node& n = parent.add_child(std::move(name));
    n.local_position = pos;
    n.add_component<RectShape>().size = {size, size};
    ++nodes;
    return n;
  }

  void frame(int i) {
    const float a = static_cast<float>(i) * 0.05f;
    input.move_to({640 + 500 * std::cos(a), 360 + 300 * std::sin(a * 1.3f)});
    scene.step(1.0 / 60.0, input.poll());
    benchmark::DoNotOptimize(scene.build_draw_list().items.data());
  }
};

void BM_EngineFrame(benchmark::State& state) {
  BenchScene b;
  for (int i = 0; i < 120; ++i) b.frame(i);  // warm up: starts run, buffers reach their size
  int i = 120;
  for (auto _ : state) b.frame(i++);
  state.counters["nodes"] = b.nodes;
  state.counters["draw_items"] = static_cast<double>(b.scene.build_draw_list().items.size());
  state.counters["tweens"] = static_cast<double>(b.scene.tweens().active_count());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corv
