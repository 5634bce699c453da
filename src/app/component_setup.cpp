#include "app/component_setup.h"

#include "core/game_components.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine_components.h"

namespace corv {

void register_all_components(ComponentRegistry& registry) {
  register_engine_components(registry);
  register_game_components(registry);
}

}  // namespace corv
