// The progress check of `corvanth --check`: the starter game with one fault in its progress (an
// item taken away too early, a view nothing opens, a target nothing fills, a door that never opens,
// a lock whose clue lies behind it, a board whose clue comes after it, a board no play solves), each
// named at its place; and the built-in game, which can be finished from a new game without a dead end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/component_setup.h"
#include "app/content_scene.h"
#include "app/progress/progress_model.h"
#include "app/progress/progress_search.h"
#include "app/scene_check.h"
#include "app/starter_game.h"
#include "backends/headless/headless_backend.h"
#include "binary_run.h"
#include "edited_starter.h"
#include "platform/scene/component_registry.h"

namespace corv::testing {
namespace {

namespace fs = std::filesystem;

// Anchors in the starter's scene.
const char* const kBeforeTarget = "          // The door takes the key (slot 1) and frees the player.";
// The edits below search for this text and put it back at the end of what they insert, so new
// objects land just before it and the anchor survives in the scene. Changing its wording or
// indentation in the starter game means changing it here too.
const char* const kAfterSkip = "{ \"name\": \"skip\", \"active\": false },";
// Opens a components list and ends after a comma, so whatever is appended must supply at least one
// more component and then close both the list and the object.
const char* const kBox = R"("components": [ { "type": "BoxCollider", "size": [60, 60] }, )";

// One damaged starter game and what the check must say of it. `finishable` tells whether some play
// still reaches the completion page, not whether every play does: the first row reports a dead end
// and yet keeps the default true, while the insolvable lock and the insolvable board set it to
// false.
struct Fault {
  const char* what;
  std::vector<Edit> edits;
  std::string line;  // after "scene.json:line:column: "
  bool finishable = true;
};

TEST(ProgressCheck, EachFaultOfTheStarterGameIsNamedAtItsPlace) {
  // The single @ in each row's inserted text marks the spot where the report must point, usually
  // the component's brace, but the `hit_arr` key in the third row. That row also raises both
  // counts from 2 to 6, so that slot 5 exists when counting from 0. In the last row `path_arr`
  // lets pieces 1 and 2 change places and ties piece 3 to itself, so only 1,2,3 and 2,1,3 can
  // occur: the two states of the message, neither being the answer 1,3,2.
  const Fault faults[] = {
      {"an item removed too early: a door takes the key out of the bar before the door of the room",
       {{"scene.json", kBeforeTarget, std::string(R"(          { "name": "door2", "position": [0, 250], )") + kBox +
                            R"(@{ "type": "Door_script", "iobj_remove": 1 } ] },
)" + kBeforeTarget}},
       "Bg1/door2: Door_script: dead end: after opening door 2, using item 1 on Bg1/board1 can no longer happen: "
       "item 1 is gone from the bar, and the completion page can no longer be reached"},
      {"a view with no trigger",
       {{"scene.json", kAfterSkip, std::string(kAfterSkip) + R"( @{ "name": "zoom2", "active": false },)"}},
       "Zoom/zoom2: -: no trigger opens zoom view 2: no Zoom_Touch \"zoom2\" in a room or view (warning)"},
      {"a target that nothing fills: its item lies hidden and nothing shows it",
       {{"scene.json", "\"from\": 0, \"count\": 2 }", "\"from\": 0, \"count\": 6 }"},
        {"scene.json", "\"from\": 0, \"count\": 2 }", "\"from\": 0, \"count\": 6 }"},
        {"scene.json", kBeforeTarget, std::string(R"(          { "name": "obj5", "active": false, )") + kBox +
                            R"({ "type": "Object_Collect" } ] },
          { "name": "board5", "position": [0, 250], )" + kBox +
                            R"({ "type": "HitScript", @"hit_arr": [5] } ] },
)" + kBeforeTarget}},
       "Bg1/board5: HitScript.hit_arr: no item ever reaches slot 5: item 5 is never picked up (warning)"},
      {"a door whose condition never holds: its view retires on a clue the room shows at once",
       {{"scene.json", kBeforeTarget, std::string(R"(          { "name": "zoom3", "position": [0, 250], )") + kBox +
                            R"({ "type": "Zoom_Touch", "zoom_end_conditions": "seen1" } ] },
)" + kBeforeTarget},
        {"scene.json", kAfterSkip, std::string(kAfterSkip) + R"( { "name": "zoom3", "active": false, "children": [ { "name": "door3", )" +
                         kBox + R"(@{ "type": "Door_script", "zooming": true } ] } ] },)"}},
       "Zoom/zoom3/door3: Door_script: door 3 can never be opened: it lies in zoom view 3, which never opens (its "
       "zoom_end_conditions hold before it can be opened) (warning)"},
      {"a lock whose clue is behind it: the code shows only in a view the open chest reveals",
       {{"scene.json", "\"seen_true\": \"1\" }", "\"seen_true\": \"\" }"},
        {"scene.json", "\"show_arr\": [\"Bg1/obj1\"]", "\"show_arr\": [\"Bg1/obj1\", \"Bg1/zoom4\"]"},
        {"scene.json", kBeforeTarget, std::string(R"(          { "name": "zoom4", "active": false, )") + kBox +
                            R"({ "type": "Zoom_Touch", "seen_true": "1" } ] },
)" + kBeforeTarget},
        {"scene.json", kAfterSkip, std::string(kAfterSkip) + R"( { "name": "zoom4", "active": false },)"},
        {"scene.json", R"({ "name": "lock", "components": [ { "type": "NumberLock")", R"({ "name": "lock", "components": [ @{ "type": "NumberLock")"}},
       "Zoom/zoom1/lock: NumberLock: its clue (seen_arr[1]) shows only after the puzzle is solved, at opening zoom "
       "view 4: the puzzle can never be solved",
       false},
      {"a board whose clue shows only after it: it takes moves without its clue, which comes too late",
       {{"scene.json", kBeforeTarget, std::string(R"(          { "name": "zoom2", "position": [0, 250], )") + kBox +
                            R"({ "type": "Zoom_Touch", "show_arr": ["Bg1/zoom4"] } ] },
          { "name": "zoom4", "active": false, )" + kBox + R"({ "type": "Zoom_Touch", "seen_true": "2" } ] },
)" + kBeforeTarget},
        {"scene.json", kAfterSkip, std::string(kAfterSkip) + R"( { "name": "zoom4", "active": false }, { "name": "zoom2", "active": false, "children": [ { "name": "board", "components": [ )" +
                         R"(@{ "type": "Swap_All_in_One", "path_arr": ["2", "1,3", "2"], "answer": "2,1,3,", "self_puzzle": true } ], "children": [
              { "name": "b1", "components": [ { "type": "BoxCollider", "size": [90, 90] } ] },
              { "name": "b2", "components": [ { "type": "BoxCollider", "size": [90, 90] } ] },
              { "name": "b3", "components": [ { "type": "BoxCollider", "size": [90, 90] } ] } ] } ] },)"}},
       "Zoom/zoom2/board: Swap_All_in_One: its clue (seen_arr[2]) shows only after the puzzle is solved, at opening "
       "zoom view 4: the player meets it without its clue (warning)"},
      {"a board made unsolvable: no exchange brings its pieces to the answer, and the key lies behind it",
       {{"scene.json", "\"show_arr\": [\"Bg1/obj1\"]", "\"show_arr\": []"},
        {"scene.json", kBeforeTarget, std::string(R"(          { "name": "zoom2", "position": [0, 250], )") + kBox +
                            R"({ "type": "Zoom_Touch", "show_arr": ["Bg1/obj1"] } ] },
)" + kBeforeTarget},
        {"scene.json", kAfterSkip, std::string(kAfterSkip) + R"( { "name": "zoom2", "active": false, "children": [ { "name": "board", "components": [ )" +
                         R"(@{ "type": "Swap_All_in_One", "path_arr": ["2", "1", "3"], "answer": "1,3,2,", "self_puzzle": true } ], "children": [
              { "name": "b1", "components": [ { "type": "BoxCollider", "size": [90, 90] } ] },
              { "name": "b2", "components": [ { "type": "BoxCollider", "size": [90, 90] } ] },
              { "name": "b3", "components": [ { "type": "BoxCollider", "size": [90, 90] } ] } ] } ] },)"}},
       "Zoom/zoom2/board: Swap_All_in_One: cannot be solved by play from its start (2 states) with the values the "
       "scene sets",
       false},
  };
  // One registry serves all rows, since only the content differs between them.
  ComponentRegistry registry;
  register_all_components(registry);
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.what);
    // Declared inside the loop so that each fault starts from its own copy of the starter game and
    // is tested alone, with no edits left from the row before.
    ScratchFolder scratch;
    const fs::path dir = scratch.path() / "game";
    // The place comes from the edited text itself, so the rows need no line or column numbers that
    // would shift whenever the starter's scene changes.
    const std::string place = write_edited_starter(dir, f.edits);
    std::ostringstream out;
    // The return value is not looked at here, because the rows mix warnings with errors; the
    // report's text decides.
    check_content_folder(dir.string(), registry, out);
    // The closing newline makes the match run to the end of the report line, so a missing or added
    // "(warning)" fails the row. Other lines in the report are allowed.
    EXPECT_NE(out.str().find(place + ": " + f.line + "\n"), std::string::npos) << out.str();
    // Neither wording is contained in the other, so a search for one cannot be satisfied by the
    // other.
    const std::string verdict = f.finishable ? "can be reached" : "cannot be reached";
    EXPECT_NE(out.str().find(dir.string() + ": the completion page " + verdict), std::string::npos) << out.str();
  }
}

TEST(ProgressCheck, TheStarterGameCanBeFinishedWithoutADeadEnd) {
  ComponentRegistry registry;
  register_all_components(registry);
  ScratchFolder scratch;
  const fs::path dir = scratch.path() / "game";
  // An empty edit list leaves nothing to mark, so the returned place is ignored.
  write_edited_starter(dir, {});
  std::ostringstream out;
  EXPECT_EQ(check_content_folder(dir.string(), registry, out), 0);
  // Longer than the text sought in the fault test: the "no dead end" part must be there as well.
  EXPECT_NE(out.str().find(dir.string() + ": the completion page can be reached from a new game; no dead end"),
            std::string::npos)
      << out.str();
}

// The built-in game: finishable, no dead end, everything in it possible in some play; the play the
// search gives, step by step, ends on the completion page.
TEST(ProgressCheck, TheBuiltInGameCanBeFinishedWithoutADeadEnd) {
  BackendOptions options;
  HeadlessBackend backend(options);
  ComponentRegistry registry;
  register_all_components(registry);
  ContentScene game(CORV_SOURCE_CONTENT, backend.services(), registry);
  // Stops the test here on failure, since the model below is built from the loaded scene.
  ASSERT_TRUE(game.load().ok());
  const ProgressModel model = build_progress_model(game.scene());
  const ProgressSearch search(model);
  const ProgressResult result = search.run();
  EXPECT_TRUE(result.finishable);
  // An empty list of dead ends says little if the search stopped at its bound, so both are
  // checked.
  EXPECT_FALSE(result.bound_reached);
  EXPECT_TRUE(result.dead_ends.empty());
  // Goes by index because `ever_enabled` runs parallel to the model's actions.
  for (std::size_t i = 0; i < model.actions.size(); ++i) {
    const ProgressAction& a = model.actions[i];
    // Looks at the room's fact instead of the action: with two ways into one room, reaching it by
    // either satisfies both actions.
    if (a.kind == ProgressAction::Kind::enter_room) {  // a room reached one way needs no other
      EXPECT_TRUE(result.ever_true[fact(FactKind::room, a.number)]) << describe(a) << " never happens";
    } else if (a.kind != ProgressAction::Kind::open_view) {  // a view may open only for what is inside
      // Enabled in some state the search met is enough; the action need not lie on the path
      // replayed below.
      EXPECT_TRUE(result.ever_enabled[i]) << describe(a) << " never happens";
    }
  }
  // Replays the path from a new game's state, so the result is confirmed step by step and not just
  // taken from the `finishable` flag.
  ProgressState s = search.start();
  for (int a : result.path) {
    // Must come before the action is applied, as it asks about the state the previous steps left.
    // A failed step ends the test, because the later ones build on it.
    ASSERT_TRUE(search.enabled(a, s)) << describe(model.actions[static_cast<std::size_t>(a)]);
    s = search.apply(a, s);
  }
  // Also covers an empty path: the loop would then check nothing, and the starting state itself
  // would have to be finished.
  EXPECT_TRUE(s.facts[kFinishedFact]);
}

}  // namespace
}  // namespace corv::testing
