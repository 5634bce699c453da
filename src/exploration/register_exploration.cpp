/*
 * Registers the whole of room exploration by passing one GameRegistration to items, then rooms.
 */
#include "exploration/register_exploration.h"

#include "exploration/register_items.h"
#include "exploration/register_rooms.h"
#include "platform/content/game_registration.h"

namespace corv {

void register_exploration(GameRegistration& r) {
  register_items(r);
  register_rooms(r);
}

}  // namespace corv
