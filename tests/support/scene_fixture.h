/*
 * Runs a scene without a window or network: the headless services are members, the scene gets
 * pointers to them, and the engine advances the scene frame by frame. Pointer helpers convert a
 * world point to window pixels, set the input and then run one frame so the scene sees the change.
 */
#pragma once
// A fresh headless scene for engine tests: services, a registry and helpers to drive the pointer.
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/canned_http.h"
#include "backends/headless/headless_app.h"
#include "backends/headless/headless_renderer.h"
#include "backends/headless/recording_audio.h"
#include "platform/base/log.h"
#include "platform/scene/collision.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/services/clock.h"
#include "platform/services/scripted_input.h"

namespace corv::testing {

struct SceneFixture {
  SilentLog log;
  FixedClock clock;
  ScriptedInput input;
  HeadlessRenderer renderer;
  RecordingAudio audio;
  CannedHttp http;
  HeadlessApp app;
  ComponentRegistry registry;
  std::unique_ptr<Scene> scene;
  std::unique_ptr<Engine> engine;

  SceneFixture() { reset(); }
  void reset() {
    // The engine goes before the scene it was built on. Declaring the services first and the
    // engine last gives the same order on destruction.
    engine.reset();
    scene = std::make_unique<Scene>(services(), &registry);
    engine = std::make_unique<Engine>(*scene);
  }
  Services services() {
    return {.log = &log,
            .clock = &clock,
            .input = &input,
            .renderer = &renderer,
            .audio = &audio,
            .http = &http,
            .app = &app};
  }
  // Needs the fixture's own scene. GameFixture::load leaves that null and points the engine at the
  // game's scene, which screen_of still reaches through the engine.
  Node& root() { return scene->root(); }
  void frames(int n = 1) { engine->run(static_cast<std::uint64_t>(n)); }
  // Counts 60 frames to a second, rounded to the nearest: 0.01 s gives 0.6 + 0.5 = 1.1, so 1
  // frame.
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

  // Window pixels of a world point.
  Vec2 screen_of(Vec2 world) { return engine->scene().world_to_screen(world); }
  void press_at(Vec2 world) { input.move_to(screen_of(world)); input.press(); frames(); }
  void move_to(Vec2 world) { input.move_to(screen_of(world)); frames(); }
  void release_at(Vec2 world) { input.move_to(screen_of(world)); input.release(); frames(); }
  // Press and release fall in separate frames, so a tap takes two.
  void tap_at(Vec2 world) { press_at(world); release_at(world); }
};

// A node with a collider of the given size at a position.
inline Node& add_box(Node& parent, const std::string& name, Vec2 pos, Vec2 size, int sort = 0) {
  Node& n = parent.add_child(name);
  n.local_position = {pos.x, pos.y, 0};
  n.sort_order = sort;
  auto& box = n.add_component<BoxCollider>();
  box.size = size;
  return n;
}

}  // namespace corv::testing
