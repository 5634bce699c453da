/*
 * Compares a loaded scene with what the game looks up by name and appends each mismatch to a list
 * of problems, so one run can report many. add_core_checks registers the scene contract and the
 * single-Global check. check_list_text is the helper behind the list checks that
 * add_list_field_check builds; it relies on the condition_list parsers and turns their exceptions
 * into problems.
 */
#include "core/game_checks.h"

#include "core/Global.h"
#include "platform/content/content_error.h"

namespace corv {

const std::vector<std::string> kContractPaths = {
    "Title", "Title/Play_Page", "Title/Play_Page/Resume", "Title/Play_Page/Alert", "Title/inst",
    "Title/ProgressBar", "Title/version", "Title/Test_Btn", "Bg1", "black", "Menu", "inventory",
    "inventory/Boxes", "inventory/i_btn/ipanel_down", "inventory/i_btn/ipanel_up", "inventory/left_arw",
    "inventory/right_arw", "inventory/pop_up_btn", "inventory/Web_logo", "inventory/Android_link",
    "inventory/ad_alert", "Box", "blur_mc", "Game_Popup", "Game_Popup/Scroll View/Viewport/Content", "complete",
    "AndroidComplete", "GameComplete", "Ad_Loader"};

// These are looked up below the node that Global.zoom_container refers to, not below the scene
// root.
const std::vector<std::string> kZoomContainerPaths = {"bg", "ibg", "zoom_close", "skip"};

LoadProblem problem_at(const Node& node, const std::string& field, const std::string& message) {
  return {kCheckedSceneFile, node.path(), field, message};
}

namespace {

void check_contract(Scene& scene, std::vector<LoadProblem>& problems) {
  Node& root = scene.root();
  Global* global = root.get_component<Global>();
  if (!global) return;  // not a game: the engine's checks only
  for (const std::string& path : kContractPaths) check_required_path(root, path, problems);
  // A null reference is skipped here and reported once by the table below, not once for each path
  // under it.
  if (global->zoom_container)
    for (const std::string& path : kZoomContainerPaths) check_required_path(*global->zoom_container, path, problems);
  const std::pair<const char*, bool> refs[] = {
      {"zoom_container", global->zoom_container != nullptr}, {"Boxes", global->Boxes != nullptr},
      {"iBox", global->iBox != nullptr},                     {"testing_mc", global->testing_mc != nullptr},
      {"Custom_Script", global->Custom_Script != nullptr}};
  for (const auto& [field, set] : refs)
    if (!set) problems.push_back(problem_at(root, std::string("Global.") + field, "must refer to an object"));
  if (global->testing_mc)
    for (const char* label : {"zoom", "clue", "i_remove", "hint", "view"})
      check_required_path(*global->testing_mc, label, problems);
  // A template child's name must be its position in decimal: child 0 is "0", child 1 is "1".
  // Reordering the children therefore breaks the contract as surely as renaming them.
  if (global->iBox)
    for (std::size_t k = 0; k < global->iBox->child_count(); ++k)
      if (global->iBox->child(k)->name != std::to_string(k))
        problems.push_back(problem_at(*global->iBox->child(k), "",
                                      "box template child " + std::to_string(k) + " must be named \"" +
                                          std::to_string(k) + "\""));
}

}  // namespace

void check_list_text(const Node& node, const std::string& field, const std::string& text, ListKind kind,
                     std::vector<LoadProblem>& problems) {
  // Without this exit, "0" as a condition list would be reported as an entry with no number,
  // because its only digit piece is the leading one.
  if (is_empty_list(text)) return;
  try {
    std::vector<int> numbers;
    if (kind == ListKind::conditions) {
      for (const ConditionEntry& e : parse_condition_list(text)) {
        // An entry with no keyword is reported, yet its number still goes through the range check
        // below.
        if (e.kind == ConditionKind::none)
          problems.push_back(problem_at(node, field, "entry \"" + e.text + "\" has no keyword obj, seen, code or door"));
        numbers.push_back(e.number);
      }
    } else {
      numbers = parse_removal_list(text);
    }
    for (int n : numbers) check_index(node, field, n, problems);
  } catch (const content_error& e) {
    // A parser that throws returns no partial list, so an unparsable text gives this problem and
    // no range checks.
    problems.push_back(problem_at(node, field, e.what()));
  }
}

// The game's one Global is the root's first; any other is reported where it is.
void check_single_global(Scene& scene, std::vector<LoadProblem>& problems) {
  // When the root has no Global this is null, and each Global found deeper in the tree is
  // reported. A second one on the root itself is caught too, as components are compared by
  // address.
  const Global* first = scene.root().get_component<Global>();
  std::vector<const Node*> todo{&scene.root()};
  while (!todo.empty()) {
    const Node* node = todo.back();
    todo.pop_back();
    for (const auto& c : node->components())
      if (dynamic_cast<const Global*>(c.get()) && c.get() != first)
        problems.push_back(problem_at(*node, "Global", "a second Global: a scene has one, on its root"));
    for (const auto& child : node->children()) todo.push_back(child.get());
  }
}

void add_core_checks(CheckRegistry& checks) {
  checks.add(kSceneContractCheck, check_contract);
  checks.add("one Global", check_single_global);
  checks.declare_secret("spreadsheet_api_key");
}

}  // namespace corv
