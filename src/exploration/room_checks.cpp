#include "exploration/room_checks.h"

#include <string>
#include <vector>

#include "core/Global.h"
#include "core/game_checks.h"
#include "platform/content/content_check.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace corv {

namespace {

// The menu's buttons and their looks. A scene without them still plays, without the menu: warnings.
const char* const kMenuPaths[] = {
    "Menu/setting_btn", "Menu/setting_btn/on", "Menu/setting_btn/close", "Menu/Walkthrough",  "Menu/bg_sound",
    "Menu/bg_sound/on", "Menu/bg_sound/off",   "Menu/sfx_sound",         "Menu/sfx_sound/on", "Menu/sfx_sound/off"};

void warn(std::vector<LoadProblem>& problems, const Node& node, const std::string& field, const std::string& message) {
  LoadProblem p = problem_at(node, field, message);
  p.error = false;
  problems.push_back(p);
}

// The node at `path` (when it exists) carries a component of `class_name`; `why` says what fails without it.
void require_class(const Node& root, const std::string& path, const char* class_name, const char* why,
                   std::vector<LoadProblem>& problems) {
  const Node* node = root.find(path);
  if (!node) return;
  for (const auto& c : node->components())
    if (c->class_info() && c->class_info()->name == class_name) return;
  warn(problems, *node, "", std::string("has no ") + class_name + " component: " + why);
}

void check_title_and_menu(Scene& scene, std::vector<LoadProblem>& problems) {
  Node& root = scene.root();
  if (!root.get_component<Global>()) return;
  require_class(root, "Title", "Title", "the title page's buttons have no handlers", problems);
  for (const char* path : kMenuPaths)
    if (!root.find(path))
      warn(problems, root, "", std::string("missing object \"") + path + "\": the menu will not work");
  for (const char* button : {"Menu/setting_btn", "Menu/Walkthrough", "Menu/bg_sound", "Menu/sfx_sound"})
    require_class(root, button, "Menu_Script", "the button does nothing", problems);
}

}  // namespace

void add_room_checks(CheckRegistry& checks) { checks.add("rooms: title page and menu", check_title_and_menu); }

}  // namespace corv
