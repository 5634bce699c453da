/*
 * Keeps no tweens: update changes nothing, and both counts are zero.
 */
#include "platform/tween.h"

namespace corv {

void TweenManager::update(double) {}
int TweenManager::kill(const Node&, bool) { return 0; }
std::size_t TweenManager::active_count() const { return 0; }

}  // namespace corv
