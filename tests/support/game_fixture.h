#pragma once
// A running game on a content folder (by default the scene root fixture), with a real save folder.
#include <filesystem>
#include <memory>
#include <string>

#include "app/component_setup.h"
#include "app/content_scene.h"
#include "binary_run.h"
#include "core/Global.h"
#include "platform/services/files.h"
#include "platform/services/host_page.h"
#include "scene_fixture.h"

namespace corv::testing {

struct GameFixture {
  explicit GameFixture(PlatformKind platform = PlatformKind::desktop, std::string content = "game_root")
      : content_dir(std::string(CORV_TEST_DATA) + "/" + content), files(data.path().string()), platform(platform) {
    register_all_components(base.registry);
  }

  // Loads the scene as the game does, on the fixture's services and save folder; `start` runs the
  // first frame (the scene root's start-up). The pointer helpers of `base` drive this scene.
  void load(bool start = true) {
    base.app = HeadlessApp(platform, seed, app_id);
    base.engine.reset();
    base.scene.reset();
    game.reset();
    Services s = base.services();
    s.files = &files;
    s.page = &page;
    if (http) s.http = http;
    if (capture) s.capture = capture;
    game = std::make_unique<ContentScene>(content_dir, s, base.registry);
    base.engine = std::make_unique<Engine>(game->scene());
    const LoadResult r = game->load();
    for (const auto& p : r.problems) ADD_FAILURE() << p.format();
    if (start) base.frames();
  }
  ~GameFixture() { base.engine.reset(); }

  Scene& scene() { return game->scene(); }
  Settings& settings() { return game->settings(); }
  Node& root() { return scene().root(); }
  Node& at(const std::string& path) { return root().require(path); }
  Global& global() { return *root().get_component<Global>(); }
  Global::Shared& S() { return Global::shared(scene()); }
  Log& log() { return base.log; }
  void frames(int n = 1) { base.frames(n); }
  void seconds(double s) { base.seconds(s); }
  std::string save_path() const { return (data.path() / "Corvanth.txt").string(); }

  std::string content_dir;
  ScratchFolder data{"corvanth-game"};
  LocalFiles files;
  RecordingHostPage page;  // page functions called and script lines evaluated
  SceneFixture base;  // the headless services, the registry and the frame loop
  PlatformKind platform;
  std::uint32_t seed = 0;  // of the platform's random numbers
  std::string app_id = "com.corvanth.game";
  Http* http = nullptr;              // instead of the canned replies (a real client for a local server)
  ScreenCapture* capture = nullptr;  // none unless set
  std::unique_ptr<ContentScene> game;
};

}  // namespace corv::testing
