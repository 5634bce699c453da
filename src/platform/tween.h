#pragma once
// Value tweening of node properties, with easing, delays, loops and sequences.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/math.h"

namespace corv {

class Node;

class TweenManager {
 public:
  void update(double dt);
  // Kills every tween whose target is `node`; returns how many.
  int kill(const Node& node, bool complete = false);
  std::size_t active_count() const;
};

}  // namespace corv
