#pragma once
// A running fixture game for the room tests: taps by node path, a count of saves, and recorders for
// the entry points other subsystems provide.
#include <string>
#include <vector>

#include "exploration/register_rooms.h"
#include "game_fixture.h"
#include "platform/content/content_check.h"
#include "platform/content/game_registration.h"
#include "platform/scene/collision.h"
#include "platform/scene/component_registry.h"

namespace corv::testing {

// The data folder, counting the saves written to it.
struct CountingFiles : LocalFiles {
  using LocalFiles::LocalFiles;
  bool write_atomic(std::string_view name, const std::vector<std::uint8_t>& bytes, std::string& error) override {
    ++writes;
    return LocalFiles::write_atomic(name, bytes, error);
  }
  int writes = 0;
};

// Stands in for a component of another subsystem: records the handlers called on it.
struct EntryRecorder : Component {
  std::vector<std::string> calls;
};

// The rooms' `--check` findings on a loaded scene.
inline std::vector<LoadProblem> run_room_checks(Scene& scene) {
  CheckRegistry checks;
  GameRegistration r;
  r.checks = &checks;
  register_rooms(r);
  std::vector<LoadProblem> problems;
  for (const auto& entry : checks.checks()) entry.check(scene, problems);
  return problems;
}

struct RoomsGame : GameFixture {
  explicit RoomsGame(std::string content, PlatformKind platform = PlatformKind::desktop)
      : GameFixture(platform, std::move(content)), counting(data.path().string()) {
    ComponentRegistry& r = base.registry;
    auto& handlers = r.add<EntryRecorder>("EntryRecorder").info().handlers;
    for (const char* name : {"ShowRewardedAds", "ShowBannerAds", "Capture", "pos_set", "click_fun"})
      handlers[name] = [name](Component& c, const HandlerArg& arg) {
        std::string call = name;
        if (const auto* node = std::get_if<Node*>(&arg)) call += std::string(" ") + (*node)->name;
        static_cast<EntryRecorder&>(c).calls.push_back(call);
      };
  }

  // Loads and runs the first two frames (the root's start-up, then the title page's) with the save
  // counter in place.
  void start() {
    load(false);
    scene().services().files = &counting;
    frames(2);
  }

  // A recorder for handlers of Global that other subsystems add (play_web_ad, popup_open).
  std::vector<std::string>& record_global(const std::string& handler) {
    // The registry owns its class records; a test may add handlers to one it registered.
    auto* global = const_cast<ClassInfo*>(base.registry.find("Global"));
    global->handlers[handler] = [this, handler](Component&, const HandlerArg&) { global_calls.push_back(handler); };
    return global_calls;
  }

  // An EntryRecorder on a new node under the root.
  EntryRecorder& recorder(const std::string& name) {
    Node& n = root().add_child(name);
    return n.add_component<EntryRecorder>();
  }

  Vec2 centre(const std::string& path) {
    Node& n = at(path);
    if (auto* box = n.get_component<BoxCollider>()) {
      const Rect r = box->world_bounds();
      return {r.x + r.w / 2, r.y + r.h / 2};
    }
    const Vec3 p = n.world_position();
    return {p.x, p.y};
  }
  void press(const std::string& path) { base.press_at(centre(path)); }
  void release(const std::string& path) { base.release_at(centre(path)); }
  void tap(const std::string& path) { base.tap_at(centre(path)); }

  int errors() const {
    int n = 0;
    for (const auto& line : base.log.lines()) n += line.level == LogLevel::error ? 1 : 0;
    return n;
  }
  int plays(const std::string& clip) const { return base.audio.count("play", clip); }

  CountingFiles counting;
  std::vector<std::string> global_calls;
};

}  // namespace corv::testing
