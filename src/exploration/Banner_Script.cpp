/*
 * Hides both the title banner and the in-game one at start on Android; elsewhere it activates the
 * in-game one and leaves the title banner as the scene has it.
 */
#include "exploration/Banner_Script.h"

#include "core/Global.h"
#include "exploration/room_calls.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace corv {

void Banner_Script::on_start() {
  (void)global_of(node());  // a scene without Global is a content error
  // Optional in the scene, so null is accepted here.
  Node* in_game = node().root().find("inventory/Android_banner");
  if (platform_of(scene()) == PlatformKind::android) {
    if (in_game) in_game->set_active(false);
    node().set_active(false);
  } else if (in_game) {
    in_game->set_active(true);
  }
}

void Banner_Script::close_title_banner() { node().set_active(false); }

}  // namespace corv
