#pragma once
// A game on the headless backend as `corvanth --headless --script` runs it: the backend's services
// (dialogs, stand-in ads, the content folder's promotion samples), the game's state fields and a
// script driver; and the built-in game's walkthrough played in one, with the saves it leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/component_setup.h"
#include "app/content_scene.h"
#include "app/game_subsystems.h"
#include "backends/headless/headless_backend.h"
#include "binary_run.h"
#include "driver/script_driver.h"
#include "platform/content/game_registration.h"
#include "platform/content/state_fields.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"

namespace corv::testing {

// The built-in game's content folder in the source tree.
inline std::string builtin_scene_dir() { return std::string(CORV_TEST_DATA) + "/../../scene"; }

struct HeadlessGame {
  // Loads the content of `options` (load problems fail the test) and runs no frame yet.
  HeadlessGame(const BackendOptions& options, const ComponentRegistry& registry)
      : backend(std::make_unique<HeadlessBackend>(options)) {
    game = std::make_unique<ContentScene>(options.content_dir, backend->services(), registry);
    game->scene().seed(options.seed);
    const LoadResult loaded = game->load();
    for (const auto& p : loaded.problems) ADD_FAILURE() << p.format();
    backend->apply_settings(game->settings());
    GameRegistration registration{.state_fields = &fields, .scene = &game->scene()};
    register_game(registration);
    backend->ads().add_state_fields(fields);
    engine = std::make_unique<Engine>(game->scene());
    driver = std::make_unique<ScriptDriver>(game->scene(), *backend->scripted_input(), *engine, out, &fields);
    driver->set_dialogs(backend->scripted_dialogs());
    driver->set_ads(backend->scripted_ads());
  }
  // Script lines; a failure fails the test with the driver's message. False when they failed.
  bool run(const std::string& lines, const std::string& file = "inline") {
    const ScriptOutcome o = driver->run_text(lines, file);
    EXPECT_EQ(o.status, ScriptStatus::passed) << o.message;
    return o.status == ScriptStatus::passed;
  }
  Scene& scene() { return game->scene(); }

  std::unique_ptr<HeadlessBackend> backend;  // first made, last gone
  std::unique_ptr<ContentScene> game;
  StateFields fields;
  std::unique_ptr<Engine> engine;
  std::ostringstream out;  // dump-state
  std::unique_ptr<ScriptDriver> driver;
};

// The walkthrough cut into its paragraphs: a cut before every comment that follows a command.
inline std::vector<std::string> walkthrough_paragraphs() {
  std::ifstream in(builtin_scene_dir() + "/walkthrough.script");
  std::vector<std::string> parts(1);
  bool after_command = false;
  for (std::string line; std::getline(in, line);) {
    const bool comment = line.starts_with("#");
    if (comment && after_command) parts.emplace_back();
    if (!line.empty()) after_command = !comment;
    parts.back() += line + "\n";
  }
  return parts;
}

inline std::vector<std::uint8_t> read_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The built-in game played by its walkthrough in a fresh game on `platform`: the save file after
// each paragraph, where it changed, from the first saved step to the completion page.
inline std::vector<std::vector<std::uint8_t>> walkthrough_saves(PlatformKind platform) {
  ComponentRegistry registry;
  register_all_components(registry);
  ScratchFolder data("corvanth-walkthrough");
  BackendOptions options;
  options.platform = platform;
  options.content_dir = builtin_scene_dir();
  options.data_dir = data.path().string();
  options.log_level = LogLevel::error;
  options.scripted = true;
  HeadlessGame game(options, registry);
  std::vector<std::vector<std::uint8_t>> saves;
  for (const std::string& paragraph : walkthrough_paragraphs()) {
    if (!game.run(paragraph, "walkthrough.script")) break;
    if (std::vector<std::uint8_t> save = read_bytes(data.path() / "Corvanth.txt");
        !save.empty() && (saves.empty() || save != saves.back()))
      saves.push_back(std::move(save));
  }
  return saves;
}

}  // namespace corv::testing
