/*
 * Runs the title page by switching nodes under the scene root on and off. on_start sets the resume
 * control from the shared resume flag and may preset alert_display, which inst_fun reads to choose
 * between warning and instructions. play_fun and resume_fun both end in start_play and differ only
 * in the ResetData call before it.
 */
#include "exploration/Title.h"

#include <string>

#include "core/Custom_Script.h"
#include "core/Global.h"
#include "exploration/room_calls.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/services/files.h"
#include "platform/services/screen_capture.h"

namespace corv {

Title::Shared& Title::shared(Scene& scene) { return scene.store<Shared>(); }

void Title::on_start() {
  // The start-up shows no splash image, so there is no "screen_bg" to release here.
  Global& g = global_of(node());
  Global::Shared& s = g.S();
  Node& root = node().root();
  if (s.resume) {
    root.require("Title/Play_Page/Resume").set_active(true);
  } else {
    // With resume unset, presetting the flag makes the first inst_fun call skip the alert and open
    // the instructions.
    shared(scene()).alert_display = true;
    root.require("Title/Play_Page/Resume").set_active(false);
  }
  if (AppServices* app = scene().services().app) s.Score = app->random_range(5000, 15000);
  if (g.Custom_Script && !g.Custom_Script->cursor_arr.empty()) g.Custom_Script->set_cursor(0);
  root.require("Title/ProgressBar").set_active(platform_of(scene()) == PlatformKind::android);

  Node& popup = root.require("Game_Popup");
  popup.set_active(true);
  popup.local_position.y = 800;
  Node& carousel = root.require("Game_Popup/Scroll View/Viewport/Content");
  call_entry_on_node(scene(), &carousel, "pos_set");
}

// While alert_display is false, a call shows only the alert and sets the flag; the next call opens
// the instructions. Cancelling the alert does not clear the flag, so the warning comes up once.
void Title::inst_fun() {
  Shared& t = shared(scene());
  Node& root = node().root();
  if (t.alert_display) {
    root.require("Title/inst").set_active(true);
    root.require("Title/Play_Page").set_active(false);
  } else {
    t.alert_display = true;
    root.require("Title/Play_Page/Alert").set_active(true);
  }
}

void Title::alert_cancel_fun() { node().root().require("Title/Play_Page/Alert").set_active(false); }

void Title::play_fun() {
  Global& g = global_of(node());
  if (platform_of(scene()) == PlatformKind::web) call_entry(scene(), &g, "Global", "play_web_ad");
  g.ResetData();
  start_play();
}

void Title::resume_fun() {
  Global& g = global_of(node());
  if (platform_of(scene()) == PlatformKind::web) call_entry(scene(), &g, "Global", "play_web_ad");
  start_play();
}

void Title::start_play() {
  Global& g = global_of(node());
  Node& root = node().root();
  root.require("Title").set_active(false);
  for (const char* path : {"Menu", "Bg1", "black", "inventory", "inventory/Boxes"}) root.require(path).set_active(true);
  g.Play_Sound("Bg_snd");
}

void Title::MouseDown() {
  ScreenCapture* capture = scene().services().capture;
  Files* files = scene().services().files;
  if (!capture || !files) {
    scene().log().warning("no screen capture on this platform; \"SomeLevel\" not saved");
    return;
  }
  // The callback holds the scene, the service and the path, but not this component, so it does not
  // depend on the Title still existing when it runs. The scene and the capture service must
  // outlive the request.
  Scene* sc = &scene();
  const std::string path = files->folder() + "/SomeLevel.png";
  capture->request([sc, capture, path] {
    std::string error;
    if (!capture->save_png(path, error)) sc->log().error("screen capture \"SomeLevel\" not saved: " + error);
  });
}

}  // namespace corv
