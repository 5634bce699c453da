#include "exploration/register_exploration.h"

#include "exploration/box_add.h"
#include "exploration/register_items.h"
#include "platform/content/game_registration.h"
#include "platform/scene/component_registry.h"

namespace corv {

void register_exploration(GameRegistration& r) {
  register_items(r);
  if (r.components) r.components->add<box_add>("box_add").handler("i_remove", &box_add::i_remove);
}

}  // namespace corv
