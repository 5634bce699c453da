#pragma once
// The scene root and the game state: `Global`, `Custom_Script`, the scene contract's checks and the
// state fields of `Global`.
namespace corv {
struct GameRegistration;
void register_core(GameRegistration& r);
}  // namespace corv
