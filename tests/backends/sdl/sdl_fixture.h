/*
 * Lets tests run the real desktop backend frame by frame and check the colours it drew. SdlFixture
 * builds the backend, a scene on its services and an engine on that scene; a test adds nodes under
 * the root, runs frames, then takes a shot and reads it as a Picture. Taps and pixel reads both
 * take world points and convert them through the scene. If the backend cannot be created, scene
 * and engine stay null, so tests must assert the backend before using the rest.
 */
#pragma once
// A desktop backend on SDL's offscreen video driver and dummy audio, a scene on it, and screenshots
// read back as pixels.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "backends/backend_factories.h"
#include "backends/sdl/sdl_backend.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/widgets/shapes.h"

namespace corv::testing {

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
  // Each colour channel may differ by up to the tolerance, inclusive: 201 is near 207 by default
  // but not 208. Alpha is ignored.
  bool near(Rgba o, int tolerance = 6) const {
    return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance && std::abs(b - o.b) <= tolerance;
  }
};

inline std::ostream& operator<<(std::ostream& os, Rgba c) {
  return os << "rgb(" << c.r << "," << c.g << "," << c.b << (c.a == 255 ? "" : "," + std::to_string(c.a)) << ")";
}

// A PNG loaded back for reading pixels.
class Picture {
 public:
  explicit Picture(const std::string& path) {
    if (SDL_Surface* s = IMG_Load(path.c_str())) {
      // The conversion fixes the byte order to r, g, b, a whatever the PNG's own format, and at()
      // relies on it. If loading or converting fails, surface_ stays null.
      surface_ = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(s);
    }
  }
  ~Picture() { if (surface_) SDL_FreeSurface(surface_); }
  // A copy would free the same surface twice.
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  bool loaded() const { return surface_ != nullptr; }
  int width() const { return surface_ ? surface_->w : 0; }
  int height() const { return surface_ ? surface_->h : 0; }
  Rgba at(int x, int y) const {
    // A point outside the picture, or a picture that did not load, gives -1 in every channel, a
    // value no real pixel has.
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {-1, -1, -1, -1};
    // Rows are pitch bytes apart, which can be more than width * 4.
    const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

// The offscreen video driver unless the environment names another (x11 under Xvfb).
inline void use_offscreen_drivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

struct SdlFixture {
  std::string dir;
  std::unique_ptr<SdlBackend> backend;
  ComponentRegistry registry;
  std::unique_ptr<Scene> scene;
  std::unique_ptr<Engine> engine;
  int shots = 0;

  // `raster_cache`: where SVG rasters are kept between runs (none by default, so runs do not share them).
  explicit SdlFixture(int width = 1280, int height = 720, bool scripted = true, std::string raster_cache = {}) {
    use_offscreen_drivers();
    dir = ::testing::TempDir() + "sdl_fixture_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    BackendOptions options;
    options.content_dir = CORV_TEST_DATA "/sdl";
    options.data_dir = dir + "/data";
    options.scripted = scripted;
    options.log_level = LogLevel::error;
    SdlWindowOptions window;
    window.width = width;
    window.height = height;
    window.vsync = false;
    window.raster_cache = raster_cache;
    std::string error;
    backend = SdlBackend::create(options, window, error);
    if (!backend) {
      // This records a failure but does not end the test, which goes on with a null backend unless
      // it asserts.
      ADD_FAILURE() << error;
      return;
    }
    scene = std::make_unique<Scene>(backend->services(), &registry);
    engine = std::make_unique<Engine>(*scene);
  }
  ~SdlFixture() {
    // Torn down in reverse order of creation, since the engine refers to the scene and the scene
    // to the backend's services.
    engine.reset();
    scene.reset();
    backend.reset();
  }

  Node& root() { return scene->root(); }
  ScriptedInput& input() { return *backend->scripted_input(); }
  void frames(int n = 1) {
    // Starting is left to the first call, so nodes added after construction are in place when the
    // scene starts.
    if (!scene->started()) scene->start();
    engine->run(static_cast<std::uint64_t>(n));
  }
  // Saves the last frame and loads it back.
  std::unique_ptr<Picture> shot() {
    const std::string path = dir + "/shot" + std::to_string(shots++) + ".png";
    std::string error;
    // A failed save does not stop here; the caller still gets a Picture and should check loaded().
    EXPECT_TRUE(backend->save_screenshot(path, error)) << error;
    return std::make_unique<Picture>(path);
  }
  // Frame pixel of a world point.
  Vec2 screen_of(Vec2 world) const { return scene->world_to_screen(world); }
  Rgba pixel(const Picture& p, Vec2 world) const {
    const Vec2 s = screen_of(world);
    return p.at(static_cast<int>(s.x), static_cast<int>(s.y));
  }
  void tap(Vec2 world) {
    input().move_to(screen_of(world));
    // Press and release are each followed by a frame, so the scene sees the pointer down before it
    // sees it up.
    input().press();
    frames();
    input().release();
    frames();
  }
};

inline Node& add_rect(Node& parent, const std::string& name, Vec2 pos, Vec2 size, Color fill, int sort = 0) {
  Node& n = parent.add_child(name);
  n.local_position = {pos.x, pos.y, 0};
  n.sort_order = sort;
  auto& r = n.add_component<RectShape>();
  r.size = size;
  r.fill = fill;
  return n;
}

}  // namespace corv::testing
