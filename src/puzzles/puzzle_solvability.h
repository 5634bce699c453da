#pragma once
// Whether a puzzle as the scene configures it can be solved by play from its start (the skip aside):
// boards by the board search, the path board by its path search, the other kinds when their scene
// values fit the kind (their answers can then be entered).
#include <optional>
#include <string>

namespace corv {

class Puzzle;

// Why the puzzle cannot be solved by play, or nullopt when it can.
std::optional<std::string> unsolvable_by_play(const Puzzle& puzzle);

}  // namespace corv
