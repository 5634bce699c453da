#include "exploration/register_exploration.h"

#include "core/Global.h"
#include "exploration/box_add.h"
#include "platform/content/game_registration.h"
#include "platform/scene/component_registry.h"

namespace corv {

void register_exploration(GameRegistration& r) {
  if (!r.components) return;
  ComponentRegistry& c = *r.components;
  c.add<box_add>("box_add").handler("i_remove", &box_add::i_remove);
  c.extend<Global>().field("box_add", &Global::box_add);
}

}  // namespace corv
