/*
 * Looks through a loaded scene for missing objects and for numbers or names that do not fit
 * together, before anyone plays it. Three checks are registered and run on a scene: title and
 * menu, navigation, and doors. They append to a shared list of problems and go on, so one run can
 * report many. Entries made through warn are warnings; the others keep the level that problem_at
 * gives them. The checks read the scene and do not change it.
 */
#include "exploration/room_checks.h"

#include <functional>
#include <string>
#include <vector>

#include "core/Global.h"
#include "core/condition_list.h"
#include "core/game_checks.h"
#include "exploration/Bg_Enter.h"
#include "exploration/Bgmove.h"
#include "exploration/Click_fun.h"
#include "exploration/Door_script.h"
#include "platform/anim/animator.h"
#include "platform/content/content_check.h"
#include "platform/content/content_error.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace corv {

namespace {

// The menu's buttons and their looks. A scene without them still plays, without the menu: warnings.
const char* const kMenuPaths[] = {
    "Menu/setting_btn", "Menu/setting_btn/on", "Menu/setting_btn/close", "Menu/Walkthrough",  "Menu/bg_sound",
    "Menu/bg_sound/on", "Menu/bg_sound/off",   "Menu/sfx_sound",         "Menu/sfx_sound/on", "Menu/sfx_sound/off"};

// Builds a normal problem and then clears its error flag, so the place and text have the same form
// as in an error.
void warn(std::vector<LoadProblem>& problems, const Node& node, const std::string& field, const std::string& message) {
  LoadProblem p = problem_at(node, field, message);
  p.error = false;
  problems.push_back(p);
}

// The node at `path` (when it exists) carries a component of `class_name`; `why` says what fails without it.
void require_class(const Node& root, const std::string& path, const char* class_name, const char* why,
                   std::vector<LoadProblem>& problems) {
  const Node* node = root.find(path);
  // An absent node is no problem here; for menu paths the caller reports it, and a second message
  // would only repeat that.
  if (!node) return;
  for (const auto& c : node->components())
    if (c->class_info() && c->class_info()->name == class_name) return;
  warn(problems, *node, "", std::string("has no ") + class_name + " component: " + why);
}

void check_title_and_menu(Scene& scene, std::vector<LoadProblem>& problems) {
  Node& root = scene.root();
  // A root without Global is not treated as a game scene, so it gets no warnings about a missing
  // menu.
  if (!root.get_component<Global>()) return;
  require_class(root, "Title", "Title", "the title page's buttons have no handlers", problems);
  for (const char* path : kMenuPaths)
    if (!root.find(path))
      warn(problems, root, "", std::string("missing object \"") + path + "\": the menu will not work");
  for (const char* button : {"Menu/setting_btn", "Menu/Walkthrough", "Menu/bg_sound", "Menu/sfx_sound"})
    require_class(root, button, "Menu_Script", "the button does nothing", problems);
}

// Visits a node's own components first, then its children, depth first. The cast also accepts
// classes derived from T. T must be written at the call, because it cannot be deduced from a
// lambda.
template <class T>
void each(Node& node, const std::function<void(T&)>& fn) {
  for (const auto& c : node.components())
    if (auto* t = dynamic_cast<T*>(c.get())) fn(*t);
  for (const auto& child : node.children()) each<T>(*child, fn);
}

// A background number that must name a canvas child "Bg" + n.
void check_background(const Node& root, const Node& from, const std::string& field, int number,
                      std::vector<LoadProblem>& problems) {
  // Looks for a child of the root, so number 3 needs "Bg3" there.
  if (!root.find_child("Bg" + std::to_string(number)))
    problems.push_back(problem_at(from, field, "there is no background \"Bg" + std::to_string(number) + "\""));
}

void check_seen_list(const Node& node, const std::string& field, const std::string& list,
                     std::vector<LoadProblem>& problems) {
  if (list.empty()) return;
  // Each piece is a copy, so its ends can be cut without touching the component's own text.
  for (std::string piece : split(list, ',')) {
    while (!piece.empty() && piece.front() == ' ') piece.erase(piece.begin());
    while (!piece.empty() && piece.back() == ' ') piece.pop_back();
    try {
      check_index(node, field, parse_int(piece, "clue number"), problems);
    } catch (const content_error&) {
      problems.push_back(problem_at(node, field, "\"" + piece + "\" is not a clue number"));
    }
  }
}

void check_navigation(Scene& scene, std::vector<LoadProblem>& problems) {
  Node& root = scene.root();
  // The arrows are expected only in a scene with Global. The searches below run for every scene
  // and do nothing where no such component exists.
  if (root.get_component<Global>())
    for (const char* arrow : {"inventory/left_arw", "inventory/right_arw"})
      require_class(root, arrow, "Bgmove", "the arrow does nothing", problems);
  each<Bg_Enter>(root, [&](Bg_Enter& bg) {
    const Node& node = bg.node();
    // rfind with position 0 tests only the start of the name. The number is examined only after
    // the prefix and parent are right, which avoids two messages for one wrong name.
    if (node.parent() != &root || node.name.rfind("Bg", 0) != 0)
      problems.push_back(problem_at(node, "", "a background is a canvas child named \"Bg\" + its number"));
    else
      check_numbered_name(node, 2, problems);
    // Zero means that no neighbour is set on that side, so it is not looked up as "Bg0".
    if (bg.left_bg_num != 0) check_background(root, node, "Bg_Enter.left_bg_num", bg.left_bg_num, problems);
    if (bg.right_bg_num != 0) check_background(root, node, "Bg_Enter.right_bg_num", bg.right_bg_num, problems);
    check_seen_list(node, "Bg_Enter.seen_true", bg.seen_true, problems);
  });
  each<Bgmove>(root, [&](Bgmove& control) {
    const Node& node = control.node();
    // The two arrows carry no number in their names. This return leaves only the lambda, and the
    // walk continues with the next control.
    if (node.name == "left_arw" || node.name == "right_arw") return;
    if (const auto n = check_numbered_name(node, 3, problems)) check_background(root, node, "name", *n, problems);
  });
  each<Click_fun>(root, [&](Click_fun& control) {
    if (control.node().name == "sound") check_required_path(control.node(), "off", problems);
  });
}

void check_doors(Scene& scene, std::vector<LoadProblem>& problems) {
  each<Door_script>(scene.root(), [&](Door_script& door) {
    const Node& node = door.node();
    // A door with door_val 0 takes its number from its name; any other value is the number itself.
    // The problem is therefore filed under "name" or under the field, whichever has to be
    // corrected.
    if (door.door_val == 0) {
      if (const auto n = check_numbered_name(node, 4, problems)) check_index(node, "name", *n, problems);
    } else {
      check_index(node, "Door_script.door_val", door.door_val, problems);
    }
    check_index(node, "Door_script.saw_another_hint", door.saw_another_hint, problems);
    check_index(node, "Door_script.iobj_remove", door.iobj_remove, problems);
    if (door.Animation_Time < 0)
      problems.push_back(problem_at(node, "Door_script.Animation_Time", "must not be negative"));
    if (const Node* panel = node.find_child("panel"))
      if (const auto* clip = panel->get_component<Animator>()) {
        // With no default clip named, any clip will do; a named one must really be in the list. A
        // panel without an Animator is accepted.
        const bool found =
            clip->default_clip.empty() ? !clip->clips.empty() : clip->find(clip->default_clip) != nullptr;
        if (!found) problems.push_back(problem_at(*panel, "Animation", "the door's opening clip is missing"));
      }
    // Going through the two lists by address lets one loop serve both and still tell which field
    // name to report.
    for (const auto* list : {&door.hide_arr, &door.show_arr})
      for (const Node* n : *list)
        if (!n)
          problems.push_back(problem_at(node, list == &door.hide_arr ? "Door_script.hide_arr" : "Door_script.show_arr",
                                        "an entry refers to no object"));
  });
}

}  // namespace

// The text given with each function is its label in the registry; the functions themselves are
// private to this source.
void add_room_checks(CheckRegistry& checks) {
  checks.add("rooms: title page and menu", check_title_and_menu);
  checks.add("rooms: backgrounds, arrows and jump controls", check_navigation);
  checks.add("rooms: doors", check_doors);
}

}  // namespace corv
