/*
 * Fills the caller's registry with the engine's component classes first, then the game's, by
 * passing register_game a registration with only `components` set.
 */
#include "app/component_setup.h"

#include "app/game_subsystems.h"
#include "platform/content/game_registration.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine_components.h"

namespace corv {

void register_all_components(ComponentRegistry& registry) {
  register_engine_components(registry);
  GameRegistration r{.components = &registry};
  register_game(r);
}

}  // namespace corv
