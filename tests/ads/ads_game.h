#pragma once
// The ads fixture scene on the headless backend (stand-in ads, settable local clock), driven by
// script lines and inspected from code.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "ads/EMP_Script.h"
#include "app/component_setup.h"
#include "app/content_scene.h"
#include "app/game_subsystems.h"
#include "backends/headless/headless_backend.h"
#include "core/Global.h"
#include "driver/script_driver.h"
#include "platform/content/game_registration.h"
#include "platform/content/state_fields.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"

namespace corv::testing {

inline BackendOptions ads_options(PlatformKind platform) {
  BackendOptions o;
  o.platform = platform;
  // Asks for the scripted input, dialogs and ads that `AdsGame` hands to its driver.
  o.scripted = true;
  return o;
}

struct AdsGame {
  explicit AdsGame(PlatformKind platform = PlatformKind::android, const std::string& content = "ads_game")
      : backend(ads_options(platform)) {
    // Registered before the scene loads, since loading creates components by their names.
    register_all_components(registry);
    game = std::make_unique<ContentScene>(std::string(CORV_TEST_DATA) + "/" + content, backend.services(), registry);
    const LoadResult r = game->load();
    // Load problems fail the test without ending it, so the whole list is printed.
    for (const auto& p : r.problems) ADD_FAILURE() << p.format();
    GameRegistration reg{.state_fields = &fields, .scene = &game->scene()};
    register_game(reg);
    backend.ads().add_state_fields(fields);
    engine = std::make_unique<Engine>(game->scene());
    driver = std::make_unique<ScriptDriver>(game->scene(), *backend.scripted_input(), *engine, out, &fields);
    driver->set_dialogs(backend.scripted_dialogs());
    driver->set_ads(backend.scripted_ads());
  }

  // Runs script lines; a failure fails the test with the driver's message.
  void run(const std::string& lines) {
    const ScriptOutcome o = driver->run_text(lines, "inline");
    // An expectation, not an assertion: the test goes on after a failed script.
    EXPECT_EQ(o.status, ScriptStatus::passed) << o.message;
  }
  Scene& scene() { return game->scene(); }
  // Dereferences the lookup, so the content must have an "Ads" node with an `EMP_Script`.
  EMP_Script& emp() { return *scene().root().require("Ads").get_component<EMP_Script>(); }
  EMP_Script::Shared& S() { return EMP_Script::shared(scene()); }
  StandInAds& ads() { return backend.ads(); }
  HeadlessApp& app() { return backend.app(); }
  Log& log() { return backend.log(); }
  int log_count(const std::string& fragment) {
    int n = 0;
    // Counts lines, not occurrences: a line holding the fragment twice adds 1.
    for (const auto& l : log().lines()) n += l.text.find(fragment) != std::string::npos;
    return n;
  }

  // Members are destroyed in reverse order, so the driver goes before the output, engine, fields
  // and scene it refers to, and the backend goes last. Keep this order when adding members.
  HeadlessBackend backend;
  ComponentRegistry registry;
  std::unique_ptr<ContentScene> game;
  StateFields fields;
  std::unique_ptr<Engine> engine;
  std::ostringstream out;
  std::unique_ptr<ScriptDriver> driver;
};

}  // namespace corv::testing
