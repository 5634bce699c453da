/*
 * Walks the scene and collects content mistakes in zoom triggers, inner views, collectables and
 * drop targets. register_item_checks hands four functions to the registry; each appends
 * LoadProblem entries to the list it is given and goes on, so one run can report many mistakes.
 * Each needs a Global on the root node and returns without a report when there is none. The rules
 * mirror what the components rely on in play, so a change there may need a change here.
 */
#include "exploration/item_checks.h"

#include <string>
#include <vector>

#include "core/Custom_Script.h"
#include "core/Global.h"
#include "core/game_checks.h"
#include "exploration/Container_Zoom.h"
#include "exploration/HitScript.h"
#include "exploration/Object_Collect.h"
#include "exploration/Zoom_Touch.h"
#include "exploration/box_add.h"
#include "platform/content/content_check.h"
#include "platform/content/content_error.h"
#include "platform/scene/collision.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace corv {

namespace {

using Problems = std::vector<LoadProblem>;

// Leaves the entry's severity at its default; check_targets builds its own entry where it needs a
// milder one.
void report(Problems& problems, const Node& node, const std::string& field, const std::string& message) {
  problems.push_back({kCheckedSceneFile, node.path(), field, message});
}

// Every component of class T in the scene, with its node.
template <class T, class F>
void each(Node& root, F&& f) {
  // A lambda cannot name itself, so walk receives itself as self. A node is visited before its
  // children, and dynamic_cast also accepts classes derived from T. f runs inside these loops, so
  // it must not add or remove components or children.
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
    // Each test runs only if the one before it passed, so a bad name is not also reported as a
    // missing view. A trigger with number 7 needs "zoom7" in the container.
    if (auto num = check_numbered_name(n, 4, problems);
        num && check_index(n, "name", *num, problems) && g->zoom_container)
      check_required_path(*g->zoom_container, "zoom" + std::to_string(*num), problems);
    check_list_text(n, "Zoom_Touch.seen_true", zt.seen_true, ListKind::removal, problems);
    check_list_text(n, "Zoom_Touch.zoom_end_conditions", zt.zoom_end_conditions, ListKind::conditions, problems);
    // Zoom_Touch::game_complete_fun requires this child, so without it the end of the game would
    // fail.
    if (zt.char_scale != 0 && !n.find("char"))
      report(problems, n, "Zoom_Touch.char_scale", "a final trigger needs a child \"char\"");
  });
  // The demands on Global below matter only to a scene that has at least one trigger.
  if (!any) return;
  if (!g->Zoom_Touch || !dynamic_cast<Zoom_Touch*>(g->Zoom_Touch))
    report(problems, root, "Global.Zoom_Touch",
           "must refer to a Zoom_Touch ({\"node\": path, \"type\": \"Zoom_Touch\"}): solved puzzles reveal through it");
  // Entering a trigger selects cursor image 1 and leaving it selects image 0, so both indices must
  // exist.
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
      // The whole list is parsed before an entry is checked, so a malformed one gives a single
      // parse problem. The catch keeps the exception from ending the scan of the other lists and
      // nodes.
      try {
        for (const std::string& piece : split(cz.inner(i), ',')) numbers.push_back(parse_int(piece, "entry"));
      } catch (const content_error& e) {
        report(problems, n, field, e.what());
        continue;
      }
      for (int k : numbers) check_index(n, field, k, problems);
      // The view is demanded only when its list is filled in and readable; an empty list means the
      // scene need not have it.
      if (g->zoom_container) check_required_path(*g->zoom_container, "inner" + std::to_string(i), problems);
    }
  });
}

// An item's picture: child n of the box template and of the flying carrier.
void check_item_pictures(const Node& at, const std::string& field, int n, Global& g, Problems& problems) {
  // Pictures are fetched by child position, in box_add::make_box and box_add::add_fun, so position
  // and name must agree: child 7 must be called "7". Comparing the name as well catches pictures
  // placed out of order. A null holder is skipped here; check_collectables reports a missing
  // carrier once instead of once per item.
  for (const auto& [holder, what] : {std::pair<Node*, const char*>{g.iBox, "the box template Global.iBox"},
                                     std::pair<Node*, const char*>{g.tween_mc, "the flying carrier Global.tween_mc"}}) {
    if (!holder) continue;
    const Node* picture = holder->child(static_cast<std::size_t>(n));
    if (!picture || picture->name != std::to_string(n))
      report(problems, at, field,
             std::string(what) + " has no picture \"" + std::to_string(n) + "\" at child " + std::to_string(n));
  }
}

void check_collectables(Scene& scene, Problems& problems) {
  Node& root = scene.root();
  Global* g = root.get_component<Global>();
  if (!g) return;
  // dynamic_cast gives null for an unset reference as well as for a component of another type, so
  // one test covers both. It applies even to a scene without collectables.
  if (!dynamic_cast<box_add*>(g->box_add))
    report(problems, root, "Global.box_add", "must refer to the box_add of the inventory bar");
  bool any = false;
  each<Object_Collect>(root, [&](Node& n, Object_Collect& oc) {
    any = true;
    if (n.name.find("obj") == std::string::npos)
      report(problems, n, "name", "a collectable object's name contains \"obj\"");
    // The pictures are looked up only with a number that passed both checks, since it is used as a
    // child index.
    if (auto num = check_numbered_name(n, 3, problems); num && check_index(n, "name", *num, problems))
      check_item_pictures(n, "name", *num, *g, problems);
    check_list_text(n, "Object_Collect.iobj_remove", oc.iobj_remove, ListKind::removal, problems);
    check_list_text(n, "Object_Collect.iobj_conditions", oc.iobj_conditions, ListKind::conditions, problems);
    if (oc.appear_effect == effectz::Thunder1 && !g->obj_coll_eff)
      report(problems, n, "Object_Collect.appear_effect", "Thunder1 needs the effect template Global.obj_coll_eff");
    if (oc.appear_effect == effectz::BlueStar && !g->BlueStar_eff)
      report(problems, n, "Object_Collect.appear_effect", "BlueStar needs the effect template Global.BlueStar_eff");
  });
  if (any && !g->tween_mc) report(problems, root, "Global.tween_mc", "must refer to the flying carrier of items");
}

void check_targets(Scene& scene, Problems& problems) {
  Node& root = scene.root();
  if (!root.get_component<Global>()) return;
  each<HitScript>(root, [&](Node& n, HitScript& hs) {
    const bool key_hole = n.name.find("key_hit") != std::string::npos;
    if (hs.Board_val == 0) check_numbered_name(n, 5, problems);
    if (hs.Saw_Another_Hint != 0) check_index(n, "HitScript.Saw_Another_Hint", hs.Saw_Another_Hint, problems);
    if (hs.char_scale != 0 && !n.find("char"))
      report(problems, n, "HitScript.char_scale", "a final target needs a child \"char\"");
    // The slot rules below read the first entry, so an empty list ends the check of this target.
    // The return leaves only the callback, and the walk goes on to the next node.
    if (hs.hit_arr.empty()) {
      report(problems, n, "HitScript.hit_arr", "a target needs at least one slot");
      return;
    }
    for (int k : hs.hit_arr) check_index(n, "HitScript.hit_arr", k, problems);
    // A single-slot target may be named with "board" or "key_hit" and is finished here; the
    // Hit_Type, order and panel rules below are for several slots.
    if (hs.single_slot()) {
      if (n.name.find("board") == std::string::npos && !key_hole)
        report(problems, n, "name", "a single-slot target takes drops only when its name contains \"board\"");
      if (!n.get_component<BoxCollider>())
        report(problems, n, "HitScript.hit_arr", "a single-slot target is its own drop zone and needs a BoxCollider");
      return;
    }
    if (n.name.find("board") == std::string::npos)
      report(problems, n, "name", "a multi-slot target takes drops only when its name contains \"board\"");
    if (hs.Hit_Type != 1 && hs.Hit_Type != 2) {
      LoadProblem p{kCheckedSceneFile, n.path(), "HitScript.Hit_Type", "neither 1 nor 2: every drop fills slot 0"};
      // Marked as not an error, because drops still land, though only in slot 0.
      p.error = false;
      problems.push_back(p);
    }
    for (std::size_t i = 0; i < hs.hit_arr.size(); ++i) {
      const int k = hs.hit_arr[i];
      // Slots 4, 5, 6 pass. With 4, 6 the entry at place 1 should be 4 + 1 = 5, so 6 is reported.
      if (k != hs.hit_arr.front() + static_cast<int>(i))
        report(problems, n, "HitScript.hit_arr",
               "slots must be consecutive from the first: " + std::to_string(k) + " at place " + std::to_string(i));
      check_required_path(n, "panel/" + std::to_string(k), problems);
    }
  });
}

}  // namespace

// The check functions are local to this file, so a new one has no effect until it is added here.
void register_item_checks(CheckRegistry& checks) {
  checks.add("zoom triggers", check_zoom_triggers);
  checks.add("inner views", check_inner_views);
  checks.add("collectable objects", check_collectables);
  checks.add("targets", check_targets);
}

}  // namespace corv
