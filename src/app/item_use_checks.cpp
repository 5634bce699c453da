/*
 * Compares the items that the scene's objects give with those that something takes, and reports
 * mismatches both ways. gather walks the node tree once and fills an ItemUses; check_item_uses
 * then looks up each target slot among the given items, and each given item among the taken ones.
 * Names and lists that do not parse add nothing to either side.
 */
#include "app/item_use_checks.h"

#include <map>
#include <set>
#include <string>
#include <variant>

#include "core/Global.h"
#include "core/condition_list.h"
#include "core/game_checks.h"
#include "exploration/Container_Zoom.h"
#include "exploration/Door_script.h"
#include "exploration/HitScript.h"
#include "exploration/Object_Collect.h"
#include "platform/content/content_error.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/widgets/button.h"
#include "puzzles/puzzle.h"

namespace corv {

namespace {

// The item number of a collectable object's name, when it parses (its name check reports it otherwise).
std::optional<int> item_number(const Node& n) {
  try {
    // The 3 skips the prefix "obj": obj12 gives 12.
    return number_after(n.name, 3);
  } catch (const content_error&) {
    return std::nullopt;
  }
}

// Adds the numbers of a removal list that parses (its list check reports it otherwise).
void add_removals(const std::string& text, std::set<int>& taken) {
  if (is_empty_list(text)) return;
  try {
    // The whole list is parsed before the first insert, so a list that throws adds none of its
    // numbers.
    for (int k : parse_removal_list(text)) taken.insert(k);
  } catch (const content_error&) {
  }
}

// The key holes take item 6 whatever their slots.
bool is_key_hole(const Node& n) { return n.name == "key_hit1" || n.name == "key_hit2"; }

// Holds plain pointers into the scene, so it must not outlive the check that fills it.
struct ItemUses {
  std::map<int, const Node*> given;  // item -> the first object that gives it
  std::set<int> taken;               // items some target, inner view or removal takes
  std::vector<std::pair<const Node*, const HitScript*>> targets;
};

void gather(Node& n, ItemUses& uses) {
  for (const auto& c : n.components()) {
    if (dynamic_cast<const Object_Collect*>(c.get())) {
      // try_emplace keeps the first giver in walk order; a second object with the same number
      // changes nothing, and a problem is placed at the first.
      if (const auto k = item_number(n)) uses.given.try_emplace(*k, &n);
      add_removals(static_cast<const Object_Collect*>(c.get())->iobj_remove, uses.taken);
    } else if (const auto* hs = dynamic_cast<const HitScript*>(c.get())) {
      uses.taken.insert(hs->hit_arr.begin(), hs->hit_arr.end());
      uses.targets.emplace_back(&n, hs);
      if (is_key_hole(n)) uses.taken.insert(6);
    } else if (const auto* cz = dynamic_cast<const Container_Zoom*>(c.get())) {
      // Just the piece before the first comma of an inner view's text is a removal list; the other
      // pieces are ignored here.
      for (int i = 1; i <= Container_Zoom::kInnerViews; ++i)
        if (const auto pieces = split(cz->inner(i), ','); !cz->inner(i).empty() && !pieces.empty())
          add_removals(pieces.front(), uses.taken);
    } else if (const auto* p = dynamic_cast<const Puzzle*>(c.get())) {
      add_removals(p->iobj_remove, uses.taken);
    } else if (const auto* door = dynamic_cast<const Door_script*>(c.get())) {
      // 0 stands for a door that removes nothing.
      if (door->iobj_remove != 0) uses.taken.insert(door->iobj_remove);
    } else if (const auto* button = dynamic_cast<const Button*>(c.get())) {
      // The item is the binding's argument; get_if gives null for an argument that is not an int,
      // and that binding is passed over.
      for (const ButtonBinding& b : button->bindings)
        if (b.handler == "iobj_remove_fun")
          if (const int* k = std::get_if<int>(&b.argument)) uses.taken.insert(*k);
    }
  }
  for (const auto& child : n.children()) gather(*child, uses);
}

}  // namespace

void check_item_uses(Scene& scene, std::vector<LoadProblem>& problems) {
  if (!scene.root().get_component<Global>()) return;
  ItemUses uses;
  gather(scene.root(), uses);
  // A slot no item fills and an item no target takes are most often one wrong number: one line.
  std::string untaken;
  // With items 3 and 5 given and only 3 taken, this becomes "5", which is added to each unfilled
  // slot's line below.
  for (const auto& [item, node] : uses.given)
    if (!uses.taken.count(item)) untaken += (untaken.empty() ? "" : ", ") + std::to_string(item);
  bool unfilled = false;
  // Slots of 0 or less ask for no item and are skipped, except on a key hole, where k is 6 for
  // each slot.
  for (const auto& [node, hs] : uses.targets)
    for (std::size_t i = 0; i < hs->hit_arr.size(); ++i)
      if (const int k = is_key_hole(*node) ? 6 : hs->hit_arr[i]; k > 0 && !uses.given.count(k)) {
        unfilled = true;
        problems.push_back(problem_at(*node, "HitScript.hit_arr[" + std::to_string(i) + "]",
                                      "no item fills slot " + std::to_string(k) + ": no collectable object is named obj" +
                                          std::to_string(k) +
                                          (untaken.empty() ? "" : " (no target takes item " + untaken + ")")));
      }
  // The lines above already name the untaken items, so they get no problems of their own.
  if (unfilled) return;
  for (const auto& [item, node] : uses.given)
    if (!uses.taken.count(item))
      problems.push_back(problem_at(*node, "name",
                                    "no target takes item " + std::to_string(item) +
                                        " (no HitScript.hit_arr, inner view or removal list names it): it stays in "
                                        "the bar"));
}

}  // namespace corv
