#include "exploration/register_items.h"

#include "core/Global.h"
#include "exploration/Container_Zoom.h"
#include "exploration/Zoom_Touch.h"
#include "exploration/item_checks.h"
#include "platform/content/content_check.h"
#include "platform/content/game_registration.h"
#include "platform/scene/component_registry.h"

namespace corv {

namespace {

void register_item_components(ComponentRegistry& registry) {
  registry.add<Zoom_Touch>("Zoom_Touch")
      .field("seen_true", &Zoom_Touch::seen_true)
      .field("zoom_end_conditions", &Zoom_Touch::zoom_end_conditions)
      .field("solved_zoom", &Zoom_Touch::solved_zoom)
      .field("char_scale", &Zoom_Touch::char_scale)
      .field("hide_show_time", &Zoom_Touch::hide_show_time)
      .field("quick_object_show", &Zoom_Touch::quick_object_show)
      .field("zoom_num", &Zoom_Touch::zoom_num)
      .field("hide_arr", &Zoom_Touch::hide_arr)
      .field("show_arr", &Zoom_Touch::show_arr)
      .handler("hide_show_fun", &Zoom_Touch::hide_show_fun)
      .handler("hide_show_time_fun", &Zoom_Touch::hide_show_time_fun)
      .handler("game_complete_fun", &Zoom_Touch::game_complete_fun)
      .handler("congrts_page", &Zoom_Touch::congrts_page);
  registry.add<Container_Zoom>("Container_Zoom")
      .field("inner1", &Container_Zoom::inner1)
      .field("inner2", &Container_Zoom::inner2)
      .field("inner3", &Container_Zoom::inner3)
      .field("inner4", &Container_Zoom::inner4)
      .field("inner5", &Container_Zoom::inner5)
      .field("inner6", &Container_Zoom::inner6)
      .field("inner7", &Container_Zoom::inner7)
      .field("inner8", &Container_Zoom::inner8)
      .field("inner9", &Container_Zoom::inner9)
      .field("inner10", &Container_Zoom::inner10);
}

}  // namespace

void register_items(GameRegistration& r) {
  if (r.components) register_item_components(*r.components);
  if (r.checks) register_item_checks(*r.checks);
}

}  // namespace corv
