#pragma once
// Puzzles: the shared lifecycle and the puzzle kinds, their `--check` checks and the open puzzle's
// state for scripts.
namespace corv {
struct GameRegistration;
void register_puzzles(GameRegistration& r);
}  // namespace corv
