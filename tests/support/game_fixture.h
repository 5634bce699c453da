#pragma once
// A running game on a content folder (by default the scene root fixture), with a real save folder.
#include <filesystem>
#include <memory>
#include <string>

#include "app/component_setup.h"
#include "binary_run.h"
#include "core/Global.h"
#include "platform/content/assets.h"
#include "platform/content/scene_loader.h"
#include "platform/content/settings.h"
#include "platform/services/files.h"
#include "platform/services/host_page.h"
#include "scene_fixture.h"

namespace corv::testing {

struct GameFixture {
  explicit GameFixture(PlatformKind platform = PlatformKind::desktop, std::string content = "game_root")
      : content_dir(std::string(CORV_TEST_DATA) + "/" + content), assets(content_dir), files(data.path().string()),
        platform(platform) {
    register_all_components(base.registry);
  }

  // Loads the scene; `start` runs the first frame (the scene root's start-up).
  void load(bool start = true) {
    base.app = HeadlessApp(platform, seed, app_id);
    base.reset();
    Services s = base.scene->services();
    s.files = &files;
    s.assets = &assets;
    s.settings = &settings;
    s.page = &page;
    if (http) s.http = http;
    if (capture) s.capture = capture;
    base.scene = std::make_unique<Scene>(s, &base.registry);
    base.engine = std::make_unique<Engine>(*base.scene);
    LoadOptions options;
    options.content_dir = content_dir;
    const LoadResult r = load_scene(*base.scene, options);
    for (const auto& p : r.problems) ADD_FAILURE() << p.format();
    if (start) base.frames();
  }

  Scene& scene() { return *base.scene; }
  Node& root() { return base.scene->root(); }
  Node& at(const std::string& path) { return root().require(path); }
  Global& global() { return *root().get_component<Global>(); }
  Global::Shared& S() { return Global::shared(scene()); }
  Log& log() { return base.log; }
  void frames(int n = 1) { base.frames(n); }
  void seconds(double s) { base.seconds(s); }
  std::string save_path() const { return (data.path() / "Corvanth.txt").string(); }

  std::string content_dir;
  ScratchFolder data{"corvanth-game"};
  AssetLibrary assets;
  LocalFiles files;
  Settings settings;
  RecordingHostPage page;  // page functions called and script lines evaluated
  SceneFixture base;
  PlatformKind platform;
  std::uint32_t seed = 0;  // of the platform's random numbers
  std::string app_id = "com.corvanth.game";
  Http* http = nullptr;              // instead of the canned replies (a real client for a local server)
  ScreenCapture* capture = nullptr;  // none unless set
};

}  // namespace corv::testing
