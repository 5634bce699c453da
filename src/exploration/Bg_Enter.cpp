#include "exploration/Bg_Enter.h"

#include "core/Global.h"
#include "exploration/room_calls.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace corv {

namespace {

void place_arrow(Node& arrow, int target, int rotation) {
  arrow.local_scale = {1, 1, 1};  // undoes a press shrink whose release tween may not have finished
  arrow.set_active(target != 0);
  if (target != 0) arrow.local_rotation = {0, 0, static_cast<float>(rotation)};
}

}  // namespace

void Bg_Enter::on_enable() {
  Global& g = global_of(node());
  Global::Shared& s = g.S();
  g.test_fun(seen_true, false, "0", 0);
  Node& canvas = g.Canvas ? *g.Canvas : node().root();
  Node& left = canvas.require("inventory/left_arw");
  Node& right = canvas.require("inventory/right_arw");
  s.left_bg_num = left_bg_num;
  s.right_bg_num = right_bg_num;
  place_arrow(left, left_bg_num, left_bg_rot);
  place_arrow(right, right_bg_num, right_bg_rot);
  s.resume = true;
  g.SaveGame();
}

void Bg_Enter::on_start() {
  Global& g = global_of(node());
  Global::Shared& s = g.S();
  s.resume = true;
  mark_seen_list(g, node(), "seen_true", seen_true);
  s.Bg_Entered = true;
  if (g.EMP_Script) call_entry(scene(), g.EMP_Script, "EMP_Script", "ShowBannerAds");
}

void Bg_Enter::on_update() {
  Global& g = global_of(node());
  // Every frame: a missing handler is reported by --check, not once a frame here.
  if (g.MyScreenShot) g.MyScreenShot->call_handler("Capture");
}

}  // namespace corv
