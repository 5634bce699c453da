/*
 * Fills in the completion page once, at its start, and saves the finished game. The rating button
 * works separately, through a handler looked up by name on the ad controller.
 */
#include "services/AndroidComplete.h"

#include <string>

#include "core/Global.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/widgets/text_label.h"

namespace corv {

void AndroidComplete::on_start() {
  Global& global = global_of(node());
  if (auto* label = node().require("Score").get_component<TextLabel>()) label->text = std::to_string(global.S().Score);
  Node& root = node().root();
  root.require("Menu").set_active(false);
  root.require("inventory").set_active(false);
  // Cleared before `SaveGame`, so that the save already holds it.
  global.S().resume = false;
  global.SaveGame();
}

void AndroidComplete::RequestRating() {
  Global& global = global_of(node());
  // A missing controller and a missing handler end in the same error line.
  if (!global.EMP_Script || !global.EMP_Script->call_handler("Rating_Game"))
    scene().log().error("no advertising controller with Rating_Game: no rating dialog");
}

}  // namespace corv
