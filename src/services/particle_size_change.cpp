/*
 * Finds the effect once at start, then writes the slider value into it at each update, so a start
 * size set elsewhere lasts only until the next update.
 */
#include "services/particle_size_change.h"

#include "platform/anim/particle_effect.h"
#include "platform/content/content_error.h"
#include "platform/scene/node.h"

namespace corv {

void particle_size_change::on_start() {
  ps = node().get_component<ParticleEffect>();
  if (!ps) throw content_error(node().path() + ": particle_size_change needs a ParticleEffect on its object");
}

void particle_size_change::on_update() {
  if (ps) ps->start_size = hSliderValue;
}

}  // namespace corv
