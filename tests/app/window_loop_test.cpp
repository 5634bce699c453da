// The window's frame loop at rest on the real clock, with the clock, the input and the waits injected:
// counts the frames drawn against what happens in the game (a delayed call, a press that starts a tween).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "app/window_loop.h"
#include "platform/services/frame_pacer.h"
#include "platform/widgets/shapes.h"
#include "scene_fixture.h"

namespace corv::testing {
namespace {

// Draws only a list that differs from the last one drawn.
class SkippingRenderer : public HeadlessRenderer {
 public:
  bool present_if_changed(const DrawList& list, const CanvasScaler& scaler) override {
    const std::uint64_t key = draw_list_fingerprint(list);
    if (drawn_ && key == last_) return false;
    drawn_ = true;
    last_ = key;
    present(list, scaler);
    return true;
  }

 private:
  bool drawn_ = false;
  std::uint64_t last_ = 0;
};

// Game time of the real clock: a frame interval, or the whole rest the loop waited.
class RestingClock : public Clock {
 public:
  double next_frame_delta() override {
    const double d = next;
    next = 1.0 / 60.0;
    return d;
  }
  double next = 1.0 / 60.0;
};

struct Wait {
  double rest;
  std::uint64_t drawn;  // frames drawn so far
  double time;          // game time of the frame before the wait
};

// Records each wait; a rest is slept whole unless `on_wait` brings input first.
class RecordingPacer : public FramePacer {
 public:
  RecordingPacer(RestingClock& clock, std::function<std::uint64_t()> drawn, std::function<double()> time)
      : clock_(clock), drawn_(std::move(drawn)), time_(std::move(time)) {}
  void wait(double rest) override {
    waits.push_back({rest, drawn_(), time_()});
    if (!on_wait(waits.size()) && rest > 0) clock_.next = std::max(rest, 1.0 / 60.0);
  }
  std::vector<Wait> waits;
  // Called with the number of waits so far; true when it gave input (the wait ends at once).
  std::function<bool(std::size_t)> on_wait;

 private:
  RestingClock& clock_;
  std::function<std::uint64_t()> drawn_;
  std::function<double()> time_;
};

// A lamp that dims after two seconds and slides aside when pressed.
class Lamp : public Component {
 public:
  RectShape* shape = nullptr;
  void on_start() override {
    invoke_fn("dim", [this] { shape->fill = {0.5f, 0.5f, 0.5f, 1}; }, 2.0);
  }
  void on_pointer_down(const PointerEvent&) override { scene().tweens().local_move_x(node(), 300, 0.5); }
};

TEST(WindowLoop, DrawsOnlyWhatChangedAndRestsUntilTheNextCallOrInput) {
  SceneFixture f;
  SkippingRenderer renderer;
  RestingClock clock;
  Services services = f.services();
  services.renderer = &renderer;
  services.clock = &clock;
  Scene scene(services, &f.registry);
  Engine engine(scene);
  Node& node = add_box(scene.root(), "lamp", {0, 0}, {100, 100});
  Lamp& lamp = node.add_component<Lamp>();
  lamp.shape = &node.add_component<RectShape>();

  RecordingPacer pacer(clock, [&] { return engine.drawn_frames(); }, [&] { return scene.time(); });
  std::size_t dimmed_at = 0, pressed_at = 0;
  pacer.on_wait = [&](std::size_t n) {
    if (!dimmed_at && lamp.shape->fill.r < 1) dimmed_at = n;
    if (dimmed_at && !pressed_at && n == dimmed_at + 5) {
      pressed_at = n;
      f.input.move_to(scene.world_to_screen({0, 0}));
      f.input.press();
      return true;
    }
    if (pressed_at && n == pressed_at + 1) f.input.release();
    if (pressed_at && n == pressed_at + 60) f.input.request_quit();
    return false;
  };
  run_window_loop([&]() -> Engine& { return engine; }, pacer, [](bool) {});

  const std::vector<Wait>& w = pacer.waits;
  ASSERT_TRUE(dimmed_at) << "the delayed call never ran";
  ASSERT_TRUE(pressed_at);
  // Before the call: the first frame drew, the others did not; two quiet frames, then rests of at most
  // kLookInterval, the last one reaching the call's time exactly.
  EXPECT_EQ(w[dimmed_at - 2].drawn, 1u);
  EXPECT_EQ(w[0].rest, 0);
  EXPECT_EQ(w[1].rest, 0);
  for (std::size_t k = 2; k + 1 < dimmed_at; ++k) {
    EXPECT_GT(w[k].rest, 0) << "wait " << k;
    EXPECT_LE(w[k].rest, kLookInterval) << "wait " << k;
  }
  EXPECT_LT(dimmed_at, 10u) << "the loop stepped frame by frame up to the call";
  EXPECT_NEAR(w[dimmed_at - 2].time + w[dimmed_at - 2].rest, 2.0 + 1.0 / 60.0, 1e-9);
  // The call changed the picture: one frame drew it, then the loop rests again.
  EXPECT_EQ(w[dimmed_at - 1].drawn, 2u);
  EXPECT_EQ(w[dimmed_at - 1].rest, 0);
  EXPECT_EQ(w[pressed_at - 1].drawn, 2u);
  EXPECT_EQ(w[pressed_at - 1].rest, kLookInterval);
  // The press starts a half-second tween: every frame of it draws, none rests; then no more draws.
  const std::size_t tween_end = pressed_at + 31;
  for (std::size_t k = pressed_at; k < tween_end; ++k) EXPECT_EQ(w[k].rest, 0) << "wait " << k;
  EXPECT_GE(w[tween_end].drawn - w[pressed_at - 1].drawn, 30u);
  EXPECT_EQ(w.back().drawn, w[tween_end + 2].drawn);
  EXPECT_EQ(w[w.size() - 2].rest, kLookInterval);
  EXPECT_NEAR(node.local_position.x, 300, 1e-3);
}

}  // namespace
}  // namespace corv::testing
