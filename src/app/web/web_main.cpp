// The web build's program: the page mounts the data folder (IDBFS) and loads it, then calls main,
// which loads the content folder packed beside the program and runs one frame per animation frame.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/component_setup.h"
#include "app/content_scene.h"
#include "app/game_subsystems.h"
#include "app/scene_contract.h"
#include "app/web/web_test_mode.h"
#include "backends/web/web_backend.h"
#include "backends/web/web_main_loop.h"
#include "driver/scene_state.h"
#include "platform/content/game_registration.h"
#include "platform/content/settings.h"
#include "platform/content/state_fields.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"

namespace corv {

namespace {

constexpr const char* kContentDir = "/content";
constexpr const char* kDataDir = "/data";

// Everything the running page keeps: made once by main, alive as long as the page.
struct WebGame {
  WebGame(const BackendOptions& options, const std::string& language)
      : backend(options, kDataDir),
        game(kContentDir, backend.services(), (register_all_components(registry), registry), language) {}

  ComponentRegistry registry;
  WebBackend backend;
  ContentScene game;
  StateFields engine_fields, game_fields;
  std::unique_ptr<Engine> engine;
  FrameStats stats;
};

WebGame* g_game = nullptr;  // the page's one game, for the page's calls into it

struct WebArguments {
  BackendOptions options;
  std::vector<std::pair<std::string, std::string>> settings;  // --setting KEY=VALUE (test mode)
  std::string language = "en";  // --lang: the host page's choice, else the browser's language
};

WebArguments arguments_from(int argc, char** argv) {
  WebArguments a;
  BackendOptions& o = a.options;
  o.platform = PlatformKind::web;
  o.content_dir = kContentDir;
  o.data_dir = kDataDir;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i], value = argv[i + 1];
    if (key == "--seed") o.seed = static_cast<std::uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
    if (key == "--log-level") parse_log_level(value, o.log_level);
    if (key == "--lang") a.language = value;
    if (key == "--setting" && value.find('=') != std::string::npos)
      a.settings.emplace_back(value.substr(0, value.find('=')), value.substr(value.find('=') + 1));
  }
  return a;
}

double g_rest_start_ms = -1;  // when the frame loop started resting (-1: it is not)

void frame(void* arg) {
  auto* g = static_cast<WebGame*>(arg);
  const double start = web_now_ms();
  const bool real_clock = !g->backend.clock().fixed_step();
  g->backend.renderer().capture().deliver();
  g->engine->set_skip_unchanged(real_clock);
  g->engine->frame();
  g->stats.add(web_now_ms() - start);
  if (!real_clock) return;
  // The page's events wake the game; what they might miss is drawn within half a second.
  if (const double rest = std::min(g->engine->rest_seconds(), 0.5); rest > 0) {
    g_rest_start_ms = web_now_ms();
    rest_web_main_loop(rest);
  }
}

char* copy_out(const std::string& text) {
  char* p = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(p, text.c_str(), text.size() + 1);
  return p;
}

}  // namespace

}  // namespace corv

// The page's call of a public method of a component by name, with one text argument: `path` is the
// node ("" for the scene root), `method` the handler. False when there is no such handler.
extern "C" int corv_send_message(const char* path, const char* method, const char* arg) {
  using namespace corv;
  if (!g_game) return 0;
  Scene& scene = g_game->game.scene();
  Node* node = *path ? scene.root().find(path) : &scene.root();
  if (!node || !scene.registry()) return 0;
  for (const auto& c : node->components()) {
    const Component& component = *c;
    const ClassInfo* info = scene.registry()->find(typeid(component));
    const Handler* h = info ? info->find_handler(method) : nullptr;
    if (!h) continue;
    scene.guarded(c.get(), method, [&] { (*h)(*c, HandlerArg(std::string(arg))); });
    return 1;
  }
  return 0;
}

// The page's call when the resting game has something to do again (see rest_web_main_loop).
extern "C" void corv_wake() {
  using namespace corv;
  if (!g_game || g_rest_start_ms < 0) return;
  g_game->backend.clock().rested((web_now_ms() - g_rest_start_ms) / 1000.0);
  g_rest_start_ms = -1;
  if (!g_game->backend.clock().fixed_step()) pause_web_main_loop(false);
}

// The test mode's questions (see web_test_mode.h); the reply is malloc'ed, the page frees it.
extern "C" char* corv_test_query(const char* request) {
  using namespace corv;
  if (!g_game) return copy_out(R"({"error":"not started"})");
  return copy_out(
      answer_test_query(g_game->game.scene(), g_game->engine_fields, &g_game->game_fields, g_game->stats, request));
}

// The test clock: 1 stops the page's frame loop and makes game time step 1/60 s a frame, 0 gives the
// game back to the page's animation frames and the wall clock.
extern "C" void corv_test_clock(int stopped) {
  using namespace corv;
  if (!g_game || g_game->backend.clock().fixed_step() == (stopped != 0)) return;
  g_rest_start_ms = -1;  // a rest ends with the clock's change
  g_game->backend.clock().set_fixed_step(stopped != 0);
  pause_web_main_loop(stopped != 0);
}

// Runs one frame now while the test clock has stopped the frame loop; 0 when it has not. The frame is
// drawn on the canvas when `drawn` is 1 (the last of the frames a test steps at once).
extern "C" int corv_test_step(int drawn) {
  using namespace corv;
  if (!g_game || !g_game->backend.clock().fixed_step()) return 0;
  g_game->backend.renderer().set_hidden(drawn == 0);
  frame(g_game);
  g_game->backend.renderer().set_hidden(false);
  return 1;
}

int main(int argc, char** argv) {
  using namespace corv;
  const WebArguments args = arguments_from(argc, argv);
  auto* g = new WebGame(args.options, args.language);  // lives as long as the page
  Scene& scene = g->game.scene();
  // The package's scene file is packed on one line (tools/pack_content.py): no positions to give.
  const LoadResult loaded = g->game.load(false);
  // A game that fails its scene contract is refused as content with load errors is.
  if (const int errors = log_content_problems(scene, loaded); errors > 0) {
    scene.log().error("the content cannot be played: " + std::to_string(errors) +
                      (errors == 1 ? " error" : " errors") + " in the content");
    return 1;
  }
  Settings& settings = g->game.settings();
  for (const auto& [key, value] : args.settings) {
    if (settings.secret_keys.count(key)) continue;  // secrets never come from the page
    settings.set(key, value);
  }
  g->backend.apply_settings(settings);
  add_engine_state_fields(g->engine_fields, scene);
  GameRegistration registration{.state_fields = &g->game_fields, .scene = &scene};
  register_game(registration);
  g->engine = std::make_unique<Engine>(scene);
  add_focus_state_fields(g->engine_fields, scene, g->engine->key_focus());
  g_game = g;
  run_web_main_loop(frame, g);
  return 0;
}
