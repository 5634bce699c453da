/*
 * Leaves the registry as it is: the body is empty.
 */
#include "core/game_components.h"

#include "platform/component_registry.h"

namespace corv {

void register_game_components(ComponentRegistry&) {}

}  // namespace corv
