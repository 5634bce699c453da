#include "exploration/room_checks.h"

#include <string>
#include <vector>

#include "core/Global.h"
#include "platform/content/content_check.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace corv {

namespace {

// Paths of the title page and the menu that the rooms' code looks up below the canvas.
const std::vector<std::string> kRoomPaths = {"Title/Play_Page/Resume",
                                             "Title/Play_Page/Alert",
                                             "Title/inst",
                                             "Title/ProgressBar",
                                             "Game_Popup",
                                             "Game_Popup/Scroll View/Viewport/Content",
                                             "Menu",
                                             "Menu/setting_btn",
                                             "Menu/setting_btn/on",
                                             "Menu/setting_btn/close",
                                             "Menu/Walkthrough",
                                             "Menu/bg_sound",
                                             "Menu/bg_sound/on",
                                             "Menu/bg_sound/off",
                                             "Menu/sfx_sound",
                                             "Menu/sfx_sound/on",
                                             "Menu/sfx_sound/off",
                                             "inventory/left_arw",
                                             "inventory/right_arw",
                                             "Bg1",
                                             "black",
                                             "inventory",
                                             "inventory/Boxes"};

void add_problem(std::vector<LoadProblem>& problems, const Node& node, const std::string& field,
                 const std::string& message, bool error = true) {
  problems.push_back({kCheckedSceneFile, node.path(), field, message, error});
}

void require_class(const Node& root, const std::string& path, const char* class_name,
                   std::vector<LoadProblem>& problems) {
  const Node* node = root.find(path);
  if (!node) return;  // reported with the paths
  for (const auto& c : node->components())
    if (c->class_info() && c->class_info()->name == class_name) return;
  add_problem(problems, *node, "", std::string("needs a ") + class_name + " component");
}

void check_paths(Scene& scene, std::vector<LoadProblem>& problems) {
  Node& root = scene.root();
  for (const std::string& path : kRoomPaths) check_required_path(root, path, problems);
  require_class(root, "Title", "Title", problems);
  for (const char* button : {"Menu/setting_btn", "Menu/Walkthrough", "Menu/bg_sound", "Menu/sfx_sound"})
    require_class(root, button, "Menu_Script", problems);
}

}  // namespace

void add_room_checks(CheckRegistry& checks) {
  checks.add("rooms: title page and menu", [](Scene& scene, std::vector<LoadProblem>& problems) {
    if (scene.root().get_component<Global>()) check_paths(scene, problems);
  });
}

}  // namespace corv
