// `corvanth --check` on the starter game with one mistake a maker made: each fails with one line at
// the place of the mistake. An '@' in an edit marks that place and is left out of the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/component_setup.h"
#include "app/scene_check.h"
#include "app/starter_game.h"
#include "binary_run.h"
#include "edited_starter.h"
#include "platform/scene/component_registry.h"

namespace corv::testing {
namespace {

namespace fs = std::filesystem;

// One case of the table: the edits that put a single mistake into a fresh starter game, and the
// one line the check must print for it. Each case has exactly one '@' among its edits, since the
// expected output begins with that one place.
struct Mistake {
  const char* what;
  std::vector<Edit> edits;
  std::string line;  // after "file:line:column: " of the '@'
  // False for a mistake that only warns: the check then returns 0 and its last line counts a
  // warning in place of an error.
  bool error = true;
};

// A promotion list of the starter's distribution host ("promo"), found by the setting popup_list_id.
std::vector<Edit> popup_lists(const std::string& desktop, const std::string& android) {
  // The site "promo" and the id "p" lead to the lists in promo/p, one a platform. An icon address
  // is taken from the list's own folder, so "../icons/a.png" there is promo/icons/a.png; that file
  // only has to exist, so plain text will do. A market: address in the Android list brings no
  // line, and neither does the first entry, which has just a name.
  return {{"settings.json", "\"maker_site\": \"promo\"", "\"maker_site\": \"promo\", \"popup_list_id\": \"p\""},
          {"promo/icons/a.png", "", "not read by --check"},
          {"promo/p/Plov_Popup.json", "", desktop},
          {"promo/p/Android_Popup.json", "", android}};
}

// Leaves the view's object and its children array open; the last "] }," of the text in
// board_in_a_view closes them, so the two must be changed together.
const char* const kBoardView = R"({ "name": "zoom2", "active": false, "children": [ )";
// A board view zoom2 holding `board` (the board's object named "board" with pieces b1, b2, b3).
std::vector<Edit> board_in_a_view(const std::string& component) {
  // The edit finds the "skip" node, writes it back unchanged and puts the view after it, with a
  // comma because more nodes follow. The component may carry the '@', which then marks a place
  // inside the board.
  return {{"scene.json", "{ \"name\": \"skip\", \"active\": false },",
           std::string("{ \"name\": \"skip\", \"active\": false },\n          ") + kBoardView +
               R"({ "name": "board", "components": [ )" + component + R"( ], "children": [
              { "name": "b1", "components": [ { "type": "BoxCollider", "size": [90, 90] } ] },
              { "name": "b2", "components": [ { "type": "BoxCollider", "size": [90, 90] } ] },
              { "name": "b3", "components": [ { "type": "BoxCollider", "size": [90, 90] } ] } ] } ] },)"}};
}

// The output without the line of what the progress check proved (tests/app/progress_check_test.cpp).
std::string without_progress_summary(const std::string& out, const std::string& dir) {
  // The folder's name is part of the search, so only a summary of this game is cut, together with
  // its line break. Output without such a line comes back whole, which lets all cases share one
  // comparison.
  const std::string head = dir + ": the completion page ";
  const auto at = out.find(head);
  if (at == std::string::npos) return out;
  return out.substr(0, at) + out.substr(out.find('\n', at) + 1);
}

TEST(MakerMistakes, EachFailsTheCheckWithOneLineAtItsPlace) {
  // Where a mistake would bring further lines, extra edits keep the rest in order: item 2 also
  // needs its pictures, so repeats from 0 go from a count of 2 to 3, which adds the one named 2.
  // In the unreachable board, path_arr "2", "1", "3" lets only slots 1 and 2 trade, so play
  // reaches 1,2,3 and 2,1,3, the 2 states of the message, but not the answer 1,3,2.
  const Mistake mistakes[] = {
      // The items' flow.
      {"a target slot no item fills", {{"scene.json", "\"hit_arr\": [1]", "\"hit_arr\": [@2]"}},
       "Bg1/board1: HitScript.hit_arr[0]: no item fills slot 2: no collectable object is named obj2 (no target takes "
       "item 1)"},
      {"an item no target takes",
       {{"scene.json", "\"from\": 0, \"count\": 2 }, \"active\": false }", "\"from\": 0, \"count\": 3 }, \"active\": false }"},
        {"scene.json", "\"use\": \"Picture\", \"name\": \"{n}\", \"from\": 0, \"count\": 2", "\"use\": \"Picture\", \"name\": \"{n}\", \"from\": 0, \"count\": 3"},
        {"scene.json", "// The door takes the key",
         "{ @\"name\": \"obj2\", \"components\": [ { \"type\": \"BoxCollider\", \"size\": [60, 60] }, "
         "{ \"type\": \"Object_Collect\" } ] },\n          // The door takes the key"}},
       "Bg1/obj2: name: no target takes item 2 (no HitScript.hit_arr, inner view or removal list names it): it stays "
       "in the bar"},
      // The promotion documents the content ships.
      {"a game address that is not http(s)",
       popup_lists(R"([{"Name": "Go"}, {"Name": "A", @"Gameurl": "javascript:run", "IconUrl": "../icons/a.png"}])",
                   R"([{"Name": "Go"}, {"Name": "A", "Gameurl": "market://details?id=a", "IconUrl": "../icons/a.png"}])"),
       "-: Gameurl: \"javascript:run\" is not an http or https address: it is never opened"},
      {"an icon missing from one platform's list",
       popup_lists(R"([{"Name": "Go"}, {"Name": "A", "Gameurl": "https://a.example", "IconUrl": "../icons/a.png"}])",
                   R"([{"Name": "Go"}, {"Name": "A", "Gameurl": "market://details?id=a", @"IconUrl": "../icons/A.png"}])"),
       "-: IconUrl: no icon file \"promo/icons/A.png\" in the content folder"},
      // Boards.
      {"a board without path_arr", board_in_a_view(R"(@{ "type": "Swap_All_in_One", "answer": "2,1,3," })"),
       "Zoom/zoom2/board: Swap_All_in_One.path_arr: no entries: the board has one entry a piece (its neighbour slots, "
       "\"2,4\"), for b1 to bN"},
      {"a board whose answer is its start",
       board_in_a_view(R"({ "type": "Swap_All_in_One", "path_arr": ["2", "1,3", "2"], @"answer": "1,2,3," })"),
       "Zoom/zoom2/board: Swap_All_in_One.answer: the board is solved at its start: its answer is where the pieces "
       "begin"},
      {"a board answer no play reaches, with a skip",
       board_in_a_view(R"(@{ "type": "Swap_All_in_One", "path_arr": ["2", "1", "3"], "answer": "1,3,2,", "Skip": true })"),
       "Zoom/zoom2/board: Swap_All_in_One: cannot be solved by play from its start (2 states) with the values the "
       "scene sets"},
      {"a board's trail without Global.Prefab_Move_effect",
       [] {
         // The board itself can be solved: slots 1 and 2 are neighbours, and one swap gives 2,1,3.
         // So the setting removed by the extra edit is all there is to report. The lambda is
         // called on the spot because a list that needs a push_back cannot be written as a plain
         // initializer.
         std::vector<Edit> e = board_in_a_view(R"(@{ "type": "Swap_All_in_One", "path_arr": ["2", "1,3", "2"], "answer": "2,1,3," })");
         e.push_back({"scene.json", "\"Prefab_Move_effect\": \"prefabs/move_trail\", ", ""});
         return e;
       }(),
       "Zoom/zoom2/board: Swap_All_in_One.move_effect: the moves' trail copies Global.Prefab_Move_effect, which is not "
       "set; set it to an object with a Sprite, or set move_effect to false"},
      // Bindings.
      {"an argument bound to a handler that takes none",
       {{"scene.json", "{ \"target\": \"Title\", \"component\": \"Title\", \"handler\": \"inst_fun\" }",
         "@{ \"target\": \"Title\", \"component\": \"Title\", \"handler\": \"inst_fun\", \"argument\": 1 }"}},
       "Title/Play_Page/Play: Button.bindings[0]: argument of Title.inst_fun not taken: it takes none, given an int"},
      // Message places.
      {"a JSON syntax error",
       {{"scene.json", "{ \"name\": \"Box\" },\n      { \"name\": \"tween_mc\"", "{ \"name\": \"Box\" }\n      @{ \"name\": \"tween_mc\""}},
       "-: -: invalid JSON: syntax error while parsing array - unexpected '{'; expected ']'"},
      {"a JSON syntax error in the settings", {{"settings.json", "\"maker_site\": \"promo\"", "\"maker_site\": @}"}},
       "-: -: invalid JSON: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal"},
      {"a template defined twice",
       {{"scene.json", "\"Face\": { \"name\": \"face\"", "@\"Wheel\": { \"name\": \"x\" }, \"Face\": { \"name\": \"face\""}},
       "-: templates: template \"Wheel\" is defined twice: the last definition counts"},
      {"a duplicate child name",
       {{"scene.json", "{ \"name\": \"skip\", \"active\": false },",
         "{ \"name\": \"skip\", \"active\": false }, { @\"name\": \"skip\", \"active\": false },"}},
       "Zoom: -: duplicate child name \"skip\": paths find only the first (warning)", false},
      {"a missing sound clip",
       {{"scene.json", "\"clip\": \"sounds/door.wav\" }, { \"name\": \"Gameover_snd\"",
         "@\"clip\": \"sounds/dor.wav\" }, { \"name\": \"Gameover_snd\""}},
       "Canvas: AudioManager.sounds: missing sound file \"sounds/dor.wav\""},
      {"an animation track of a broken clip",
       {{"scene.json", "{ \"type\": \"Bg_Enter\", \"seen_true\": \"1\" },",
         "{ \"type\": \"Bg_Enter\", \"seen_true\": \"1\" }, { \"type\": \"Animation\", \"clips\": [ { \"name\": \"a\", "
         "\"tracks\": [ { \"property\": \"alpha\", \"keys\": [[0, 1]] }, { \"property\": \"alpha\", \"keys\": [[1, 1], @[0, 1]] } ] } ] },"}},
       "Bg1: Animation.clips: clip \"a\": track 1: key 1: times must be 0 or more and ascending"},
  };
  // One registry serves all cases; what differs between them is only the folder.
  ComponentRegistry registry;
  register_all_components(registry);
  for (const Mistake& m : mistakes) {
    // All cases fail at the same two expectations below, so the trace is what tells which mistake
    // it was.
    SCOPED_TRACE(m.what);
    // Made anew in each round, so no edit of one case is left for the next.
    ScratchFolder scratch;
    const fs::path dir = scratch.path() / "game";
    const std::string place = write_edited_starter(dir, m.edits);
    std::ostringstream out;
    // An EXPECT, so that after a wrong result the comparison below still runs and shows what was
    // printed.
    EXPECT_EQ(check_content_folder(dir.string(), registry, out), m.error ? 1 : 0);
    // The whole output is compared, not searched: a second line caused by the same mistake, or a
    // place one column off, fails the case. For the duplicate child name, the text ends with "0
    // errors, 1 warning".
    EXPECT_EQ(without_progress_summary(out.str(), dir.string()), place + ": " + m.line + "\n" + dir.string() + (m.error ? ": 1 error, 0 warnings\n" : ": 0 errors, 1 warning\n"));
  }
}

}  // namespace
}  // namespace corv::testing
