#pragma once
// A game on the headless backend as `corvanth --headless --script` runs it: the backend's services
// (dialogs, stand-in ads, the content folder's promotion samples), the game's state fields, a script
// driver and reloads of the content; and the built-in game's walkthrough played in one, with the saves it leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/component_setup.h"
#include "app/game_session.h"
#include "backends/headless/headless_backend.h"
#include "binary_run.h"
#include "driver/script_driver.h"
#include "platform/scene/component_registry.h"

namespace corv::testing {

// The built-in game's content folder in the source tree.
inline std::string builtin_scene_dir() { return std::string(CORV_TEST_DATA) + "/../../scene"; }

struct HeadlessGame {
  // Loads the content of `options` (content errors fail the test) and runs no frame yet.
  HeadlessGame(const BackendOptions& options, const ComponentRegistry& registry)
      : backend(std::make_unique<HeadlessBackend>(options)),
        live(SessionSetup{.content = options.content_dir,
                          .services = backend->services(),
                          .registry = &registry,
                          .seed = options.seed,
                          .extra_fields = [this](StateFields& f) { backend->ads().add_state_fields(f); }},
             *backend) {
    int errors = 0;
    if (!live.open(errors)) throw std::runtime_error(std::to_string(errors) + " errors in " + options.content_dir);
    GameSession& s = live.session();
    driver = std::make_unique<ScriptDriver>(s.game.scene(), *backend->scripted_input(), s.engine, out, &s.fields);
    driver->set_dialogs(backend->scripted_dialogs());
    driver->set_ads(backend->scripted_ads());
    live.on_reloaded = [this](GameSession& n) { driver->rebind(n.game.scene(), n.engine, &n.fields); };
    driver->set_reload([this](std::string&) {
      live.reload();
      return true;
    });
  }
  // Script lines; a failure fails the test with the driver's message. False when they failed.
  bool run(const std::string& lines, const std::string& file = "inline") {
    const ScriptOutcome o = driver->run_text(lines, file);
    EXPECT_EQ(o.status, ScriptStatus::passed) << o.message;
    return o.status == ScriptStatus::passed;
  }
  // Loads the content again in place, as `reload` in a script does; false when it has errors.
  bool reload() { return live.reload(); }
  Scene& scene() { return live.scene(); }
  Engine& engine() { return live.session().engine; }

  std::unique_ptr<HeadlessBackend> backend;  // first made, last gone
  LiveGame live;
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
