#include "core/game_state_fields.h"

#include "platform/scene.h"
#include "platform/state_fields.h"

namespace corv {

// The game adds its fields here as its subsystems arrive.
void register_game_state_fields(StateFields&, Scene&) {}

}  // namespace corv
