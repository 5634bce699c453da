/*
 * Connects the puzzle classes to the game: their components, their content checks and the state
 * fields that describe the open puzzle. Each class is registered with the shared lifecycle first
 * and its own fields and handlers after, and the names given here are the ones scenes and delayed
 * calls use. The checks walk the whole scene and collect problems without stopping at the first.
 * The state fields look up the open puzzle whenever they are read, so they follow the player from
 * view to view.
 */
#include "puzzles/register_puzzles.h"

#include "core/Global.h"
#include "core/game_checks.h"
#include "platform/content/content_check.h"
#include "platform/content/game_registration.h"
#include "platform/content/state_fields.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene.h"
#include "puzzles/Btn_Move2.h"
#include "puzzles/Clock_two_sides1.h"
#include "puzzles/FindSame.h"
#include "puzzles/Light_Order.h"
#include "puzzles/NumberLock.h"
#include "puzzles/Swap_All_in_One.h"
#include "puzzles/count_puzzle.h"
#include "puzzles/ease_names.h"
#include "puzzles/reachability_checks.h"
#include "puzzles/register_boards.h"
#include "puzzles/rot_puzzle.h"

namespace corv {

namespace {

void register_components(ComponentRegistry& c) {
  auto lock = c.add<NumberLock>("NumberLock");
  // The shared entries go into the same builder that the next call extends, so the returned
  // reference can be dropped.
  add_lifecycle(lock);
  add_removal_fields(lock)
      .field("answer", &NumberLock::answer)
      .field("background_available", &NumberLock::background_available)
      .field("order_click", &NumberLock::order_click)
      .field("click_count", &NumberLock::click_count)
      .field("rot_angle", &NumberLock::rot_angle)
      .field("click_eff", &NumberLock::click_eff)
      .handler("click_fun", &NumberLock::click_fun)
      .handler("check_fun", &NumberLock::check_fun);

  auto dial = c.add<rot_puzzle>("rot_puzzle");
  // With false, Skip is not a scene field for this class, and its value is whatever the class
  // itself gives it.
  add_lifecycle(dial, false)
      .field("answer", &rot_puzzle::answer)
      .field("round_mc", &rot_puzzle::round_mc)
      .field("mclip", &rot_puzzle::mclip)
      .handler("rot_fun", &rot_puzzle::rot_fun)
      .handler("ok_fun", &rot_puzzle::ok_fun)
      .handler("move_enab_fun", &rot_puzzle::move_enab_fun);

  auto clock = c.add<Clock_two_sides1>("Clock_two_sides1");
  add_lifecycle(clock)
      .field("rot_mc", &Clock_two_sides1::rot_mc)
      .field("rot_mc2", &Clock_two_sides1::rot_mc2)
      .handler("check_fun", &Clock_two_sides1::check_fun)
      .handler("move_enab_fun", &Clock_two_sides1::move_enab_fun);

  auto light = c.add<Light_Order>("Light_Order");
  add_lifecycle(light).handler("move_enab_fun", &Light_Order::move_enab_fun);

  auto count = c.add<count_puzzle>("count_puzzle");
  // Skip is left out of the scene fields here as well, as for rot_puzzle.
  add_lifecycle(count, false)
      .field("shuffle", &count_puzzle::shuffle)
      .handler("click_fun", &count_puzzle::click_fun)
      .handler("check_fun", &count_puzzle::check_fun);

  auto same = c.add<FindSame>("FindSame");
  add_lifecycle(same)
      .field("shuffle", &FindSame::shuffle)
      .handler("click_fun", &FindSame::click_fun)
      .handler("cond_chk", &FindSame::cond_chk)
      .handler("check_fun", &FindSame::check_fun)
      .handler("enable_fun", &FindSame::enable_fun);

  auto path = c.add<Btn_Move2>("Btn_Move2");
  add_lifecycle(path)
      .handler("click_fun", &Btn_Move2::click_fun)
      .handler("check_fun", &Btn_Move2::check_fun)
      .handler("move_enab_fun", &Btn_Move2::move_enab_fun);

  // Boards are registered in a place of their own, but into the same registry, so their names must
  // not clash with those used here.
  register_boards(c);

  auto all = c.add<Swap_All_in_One>("Swap_All_in_One");
  add_lifecycle(all);
  // NumberLock and this class are the two here that take the removal list and the extra clue from
  // the scene; the others keep the defaults, with which solve_path skips both steps.
  add_removal_fields(all)
      .field("path_arr", &Swap_All_in_One::path_arr)
      .field("path_available", &Swap_All_in_One::path_available)
      .field("answer", &Swap_All_in_One::answer)
      .field("how_many_empty", &Swap_All_in_One::how_many_empty)
      .field("check_value_only", &Swap_All_in_One::check_value_only)
      .field("self_puzzle", &Swap_All_in_One::self_puzzle)
      .field("_moveDuration", &Swap_All_in_One::_moveDuration)
      .field("_moveEffect", &Swap_All_in_One::_moveEffect)
      .field("move_with_rot", &Swap_All_in_One::move_with_rot)
      .field("move_effect", &Swap_All_in_One::move_effect)
      .handler("click_fun", &Swap_All_in_One::click_fun)
      .handler("single_empty_click_fun", &Swap_All_in_One::single_empty_click_fun)
      .handler("multi_empty_click_fun", &Swap_All_in_One::multi_empty_click_fun)
      .handler("check_fun", &Swap_All_in_One::check_fun)
      .handler("move_enab_fun", &Swap_All_in_One::move_enab_fun);
}

void check_puzzles(Scene& scene, std::vector<LoadProblem>& problems) {
  // Inactive nodes are visited too, so a puzzle is checked even when its view is closed.
  auto walk = [&](auto& self, Node& n) -> void {
    for (const auto& c : n.components()) {
      const auto* p = dynamic_cast<const Puzzle*>(c.get());
      if (!p) continue;
      const std::string cls = p->class_name();
      // A problem with a field is reported as class and field, such as NumberLock.answer; one
      // about the node's children has an empty field and is reported under the class name alone.
      for (const ConfigProblem& problem : p->config_problems())
        problems.push_back(
            {kCheckedSceneFile, n.path(), problem.field.empty() ? cls : cls + "." + problem.field, problem.message});
      check_list_text(n, cls + ".iobj_remove", p->iobj_remove, ListKind::removal, problems);
      check_list_text(n, cls + ".iobj_conditions", p->iobj_conditions, ListKind::conditions, problems);
      // Zero stands for no extra clue and is not checked as an index; solve_path reads it the same
      // way.
      if (p->saw_another_hint != 0) check_index(n, cls + ".saw_another_hint", p->saw_another_hint, problems);
      // The trail object is needed only when move_effect is on. If the scene root has no Global,
      // this check adds nothing.
      if (const auto* board = dynamic_cast<const Swap_All_in_One*>(p); board && board->move_effect)
        if (const Global* g = scene.root().get_component<Global>(); g && !g->Prefab_Move_effect)
          problems.push_back(problem_at(n, cls + ".move_effect",
                                        "the moves' trail copies Global.Prefab_Move_effect, which is not set; set it "
                                        "to an object with a Sprite, or set move_effect to false"));
    }
    for (const auto& child : n.children()) self(self, *child);
  };
  walk(walk, scene.root());
}

// The open puzzle's state; null fields when no puzzle is open.
void add_state_fields(StateFields& fields, Scene& scene) {
  // The readers below run after this function has returned, so they hold the scene by pointer, and
  // the scene must outlive the fields.
  Scene* sc = &scene;
  auto part = [sc](const char* key) {
    // The key is kept as a bare pointer and not copied, which works because the callers below pass
    // string literals.
    return [sc, key]() -> Json {
      const Puzzle* p = open_puzzle(*sc);
      if (!p) return nullptr;
      // Builds the whole state for a single key, so reading all the fields builds it once per
      // field; state() should therefore stay cheap and change nothing.
      const Json j = p->state();
      // Kinds add only the entries they have, so a key missing from the open puzzle reads as null,
      // just as when no puzzle is open.
      return j.contains(key) ? j[key] : Json(nullptr);
    };
  };
  // The first four keys are written by Puzzle::state for every kind; the remaining ones depend on
  // the kind's add_state, which is not called for an unusable puzzle.
  fields.add("puzzle", part("class"));
  fields.add("puzzle_move", part("move"));
  fields.add("puzzle_skip_val", part("skip_val"));
  fields.add("puzzle_selected", part("selected"));
  fields.add("puzzle_values", part("values"));
  fields.add("puzzle_entry", part("entry"));
  fields.add("puzzle_lamps", part("lamps"));
  fields.add("puzzle_slots", part("slots"));
}

}  // namespace

void register_puzzles(GameRegistration& r) {
  // Each part of the registration is optional, so a caller can ask for the components alone,
  // without checks or state fields.
  if (r.components) register_components(*r.components);
  if (r.checks) {
    r.checks->add("puzzle configurations", check_puzzles);
    r.checks->add("board reachability", check_reachability);
    r.checks->add("board puzzles can be solved", check_boards);
  }
  // State fields need a scene to read from and are left out when none is given.
  if (r.state_fields && r.scene) add_state_fields(*r.state_fields, *r.scene);
}

}  // namespace corv
