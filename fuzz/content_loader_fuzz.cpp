// The content loader and the game's checks on any scene file.
#include "app/game_subsystems.h"
#include "fuzz_folder.h"
#include "platform/base/log.h"
#include "platform/content/content_check.h"
#include "platform/content/game_registration.h"
#include "platform/scene/component_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static corv::ComponentRegistry registry;
  static corv::CheckRegistry checks;
  // The static's initialiser runs registration once, at the first input; later inputs reuse both
  // registries and pay only for the check.
  static const bool registered = [] {
    corv::GameRegistration r;
    r.components = &registry;
    r.checks = &checks;
    corv::register_game(r);
    return true;
  }();
  (void)registered;
  const std::string& dir = corv::fuzz::write_input("scene.json", data, size);
  // No result is examined: an input counts as a finding only when the check crashes or lets an
  // exception escape.
  corv::check_content(dir, registry, checks);
  return 0;
}
