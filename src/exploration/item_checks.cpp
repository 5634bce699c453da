#include "exploration/item_checks.h"

#include <string>
#include <vector>

#include "core/Custom_Script.h"
#include "core/Global.h"
#include "core/game_checks.h"
#include "exploration/Container_Zoom.h"
#include "exploration/Zoom_Touch.h"
#include "platform/content/content_check.h"
#include "platform/content/content_error.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace corv {

namespace {

using Problems = std::vector<LoadProblem>;

void report(Problems& problems, const Node& node, const std::string& field, const std::string& message) {
  problems.push_back({kCheckedSceneFile, node.path(), field, message});
}

// Every component of class T in the scene, with its node.
template <class T, class F>
void each(Node& root, F&& f) {
  auto walk = [&](auto& self, Node& n) -> void {
    for (const auto& c : n.components())
      if (auto* t = dynamic_cast<T*>(c.get())) f(n, *t);
    for (const auto& child : n.children()) self(self, *child);
  };
  walk(walk, root);
}

void check_zoom_triggers(Scene& scene, Problems& problems) {
  Node& root = scene.root();
  Global* g = root.get_component<Global>();
  if (!g) return;
  bool any = false;
  each<Zoom_Touch>(root, [&](Node& n, Zoom_Touch& zt) {
    any = true;
    if (auto num = check_numbered_name(n, 4, problems);
        num && check_index(n, "name", *num, problems) && g->zoom_container)
      check_required_path(*g->zoom_container, "zoom" + std::to_string(*num), problems);
    check_list_text(n, "Zoom_Touch.seen_true", zt.seen_true, ListKind::removal, problems);
    check_list_text(n, "Zoom_Touch.zoom_end_conditions", zt.zoom_end_conditions, ListKind::conditions, problems);
    if (zt.char_scale != 0 && !n.find("char"))
      report(problems, n, "Zoom_Touch.char_scale", "a final trigger needs a child \"char\"");
  });
  if (!any) return;
  if (!g->Zoom_Touch || !dynamic_cast<Zoom_Touch*>(g->Zoom_Touch))
    report(problems, root, "Global.Zoom_Touch",
           "must refer to a Zoom_Touch ({\"node\": path, \"type\": \"Zoom_Touch\"}): solved puzzles reveal through it");
  if (g->Custom_Script && g->Custom_Script->cursor_arr.size() < 2)
    report(problems, g->Custom_Script->node(), "Custom_Script.cursor_arr",
           "needs two cursor images (normal, over a zoom trigger)");
}

void check_inner_views(Scene& scene, Problems& problems) {
  Node& root = scene.root();
  Global* g = root.get_component<Global>();
  if (!g) return;
  each<Container_Zoom>(root, [&](Node& n, Container_Zoom& cz) {
    for (int i = 1; i <= Container_Zoom::kInnerViews; ++i) {
      const std::string field = "Container_Zoom.inner" + std::to_string(i);
      if (cz.inner(i).empty()) continue;
      std::vector<int> numbers;
      try {
        for (const std::string& piece : split(cz.inner(i), ',')) numbers.push_back(parse_int(piece, "entry"));
      } catch (const content_error& e) {
        report(problems, n, field, e.what());
        continue;
      }
      for (int k : numbers) check_index(n, field, k, problems);
      if (g->zoom_container) check_required_path(*g->zoom_container, "inner" + std::to_string(i), problems);
    }
  });
}

}  // namespace

void register_item_checks(CheckRegistry& checks) {
  checks.add("zoom triggers", check_zoom_triggers);
  checks.add("inner views", check_inner_views);
}

}  // namespace corv
