#pragma once
// The taps that solve a puzzle as the scene configures it, as script lines: a lock's buttons pressed
// to its answer, a board's moves from the board search. Kinds without such a rule here are named.
#include <string>
#include <vector>

namespace corv {

class Node;

struct PuzzleTaps {
  std::vector<std::string> lines;
  bool interstitial = false;  // on Android the solve is followed by the mid-game interstitial's notice
  std::string error;          // "" when the lines solve it
};

// `node` carries the puzzle component.
PuzzleTaps puzzle_taps(const Node& node);

}  // namespace corv
