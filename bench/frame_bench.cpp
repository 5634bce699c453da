// One engine frame (step and draw list) over a scene of the size a large room reaches: 2,000 drawn
// nodes three levels deep, a few hundred colliders, per-frame components, repeating delayed calls,
// 200 running tweens and a pointer that moves every frame. The same scene at other sizes (one tween
// per ten nodes), and the floor: a flat pass over plain structs doing the least a frame must do.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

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
  int measured = 0;

  explicit BenchScene(int total) {
    log.capture = false;
    // Rooms of ten panels; the items are spread over the panels (2,000 nodes: 10 rooms, 100 panels,
    // 1,890 items).
    const int rooms = std::max(1, total / 200), panels = rooms * 10, items = total - rooms - panels;
    for (int r = 0; r < rooms; ++r) {
      Node& room = add(scene.root(), "room" + std::to_string(r), {640, 360, 0}, 1200);
      for (int p = 0; p < 10; ++p) {
        Node& panel = add(room, "panel" + std::to_string(p), {-500.0f + 110.0f * p, 0, 0}, 100);
        if (p % 2 == 0) panel.sort_order = 1;
        const int extra = items % panels;  // one more item in the first panels of each room
        const int count = items / panels + (p < extra / rooms + (r < extra % rooms ? 1 : 0) ? 1 : 0);
        for (int i = 0; i < count; ++i) {
          Node& item = add(panel, "obj" + std::to_string(i), {0, -300.0f + 33.0f * (i % 19), 0}, 30);
          if (nodes % 6 == 0) item.add_component<BoxCollider>().size = {30, 30};
          if (nodes % 10 == 0) item.add_component<Spinner>();
          if (nodes % 40 == 0) item.add_component<Ticker>();
        }
      }
    }
    scene.start();
    scene.tweens().seed(1);
    const int tweens = total / 10;
    int tweened = 0;
    for (const auto& room : scene.root().children())
      for (const auto& panel : room->children())
        for (const auto& item : panel->children()) {
          if (tweened >= tweens || (item->sibling_index() % 3) != 1) continue;
          const double d = 0.5 + 0.01 * (tweened % 37);
          switch (tweened % 4) {
            case 0: scene.tweens().local_move_y(*item, item->local_position.y + 5, d).loops(-1, LoopType::yoyo); break;
            case 1: scene.tweens().scale(*item, {1.2f, 1.2f, 1}, d).ease(Ease::InOutSine).loops(-1, LoopType::yoyo); break;
            case 2: scene.tweens().fade(*item, 0.3f, d).ease(Ease::Linear).loops(-1, LoopType::restart); break;
            default: scene.tweens().rotate(*item, {0, 0, 30}, d).ease(Ease::OutBack).loops(-1, LoopType::yoyo); break;
          }
          ++tweened;
        }
    if (nodes != total || static_cast<int>(scene.tweens().active_count()) != tweens)
      throw std::logic_error("the bench scene has the wrong size");
  }

  Node& add(Node& parent, std::string name, Vec3 pos, float size) {
    Node& n = parent.add_child(std::move(name));
    n.local_position = pos;
    n.add_component<RectShape>().size = {size, size};
    ++nodes;
    return n;
  }

  [[gnu::always_inline]] void frame(int i) {
    const float a = static_cast<float>(i) * 0.05f;
    input.move_to({640 + 500 * std::cos(a), 360 + 300 * std::sin(a * 1.3f)});
    scene.step(1.0 / 60.0, input.poll());
    benchmark::DoNotOptimize(scene.build_draw_list().items.data());
  }
};

// Separate functions, so callgrind counts the measured frames alone (tools/bench).
[[gnu::noinline]] void warm_up_frame(BenchScene& b, int i) { b.frame(i); }
[[gnu::noinline]] void measured_frame(BenchScene& b, int i) {
  b.frame(i);
  ++b.measured;  // also keeps the two from being folded into one
}

void run_frames(benchmark::State& state, int total) {
  BenchScene b(total);
  for (int i = 0; i < 120; ++i) warm_up_frame(b, i);  // starts run, buffers reach their size
  int i = 120;
  for (auto _ : state) measured_frame(b, i++);
  state.counters["nodes"] = b.nodes;
  state.counters["draw_items"] = static_cast<double>(b.scene.build_draw_list().items.size());
  state.counters["tweens"] = static_cast<double>(b.scene.tweens().active_count());
}

void BM_EngineFrame(benchmark::State& state) { run_frames(state, 2000); }
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

void BM_EngineFrameSize(benchmark::State& state) { run_frames(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_EngineFrameSize)->Arg(500)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMicrosecond);

// The floor: 2,000 plain structs in tree order (a parent before its children), each frame composing
// their transforms and writing one draw item each, as the engine's frame must at the least.
struct FlatThing {
  Vec3 position, scale{1, 1, 1}, rotation;
  Color color;
  int parent = -1;
  float size = 30;
};

[[gnu::noinline]] void floor_frame(std::vector<FlatThing>& things, std::vector<Affine2>& world, std::vector<DrawItem>& items) {
  items.clear();
  for (std::size_t i = 0; i < things.size(); ++i) {
    FlatThing& t = things[i];
    if (i % 10 == 0) t.rotation.z += 0.5f;  // the spinners' share of changes
    const Affine2 local = t.rotation.z == 0 ? Affine2{t.scale.x, 0, 0, t.scale.y, t.position.x, t.position.y}
                                            : Affine2::trs(t.position, t.rotation.z, {t.scale.x, t.scale.y});
    world[i] = t.parent < 0 ? local : world[static_cast<std::size_t>(t.parent)] * local;
    DrawItem& item = items.emplace_back();
    item.kind = DrawItem::Kind::rect;
    item.transform = world[i];
    item.local = {-t.size / 2, -t.size / 2, t.size, t.size};
    item.color = t.color;
    item.tree_index = static_cast<std::uint32_t>(i);
  }
  benchmark::DoNotOptimize(items.data());
  benchmark::ClobberMemory();
}

void BM_FrameFloor(benchmark::State& state) {
  std::vector<FlatThing> things;
  for (int r = 0; r < 10; ++r) {
    const int room = static_cast<int>(things.size());
    things.push_back({{640, 360, 0}, {1, 1, 1}, {}, {}, -1, 1200});
    for (int p = 0; p < 10; ++p) {
      const int panel = static_cast<int>(things.size());
      things.push_back({{-500.0f + 110.0f * p, 0, 0}, {1, 1, 1}, {}, {}, room, 100});
      for (int i = 0; i < 19 - (p == 9 ? 1 : 0); ++i)
        things.push_back({{0, -300.0f + 33.0f * i, 0}, {1, 1, 1}, {0, 0, i % 10 == 0 ? 15.0f : 0}, {}, panel, 30});
    }
  }
  std::vector<Affine2> world(things.size());
  std::vector<DrawItem> items;
  items.reserve(things.size());
  for (auto _ : state) floor_frame(things, world, items);
  state.counters["nodes"] = static_cast<double>(things.size());
  if (things.size() != 2000) state.SkipWithError("the floor has the wrong size");
}
BENCHMARK(BM_FrameFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corv
