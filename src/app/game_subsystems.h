#pragma once
// The game's subsystems, each registering its component classes, checks and state fields.
namespace corv {
struct GameRegistration;
// Calls `register_<subsystem>` of every game subsystem, in dependency order.
void register_game(GameRegistration& r);
}  // namespace corv
