// `corvanth --check` on puzzle scenes: the fixtures pass, and scene values that do not fit a puzzle
// kind are reported at their node.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "binary_run.h"

namespace corv::testing {
namespace {

namespace fs = std::filesystem;

// A copy of a fixture folder with one text of its scene replaced.
fs::path edited_copy(const ScratchFolder& scratch, const std::string& fixture, const std::string& from,
                     const std::string& to) {
  const fs::path dir = scratch.path() / fixture;
  fs::copy(fs::path(CORV_TEST_DATA) / fixture, dir, fs::copy_options::recursive);
  std::string scene = read_text(dir / "scene.json");
  const auto at = scene.find(from);
  if (at == std::string::npos) throw std::runtime_error("no \"" + from + "\" in " + fixture);
  scene.replace(at, from.size(), to);
  std::ofstream(dir / "scene.json") << scene;
  return dir;
}

TEST(PuzzleChecks, TheFixturesPass) {
  for (const char* fixture : {"puzzles_lock", "puzzles_dials", "puzzles_light", "puzzles_cards", "boards_btn_move2",
                              "boards_swap", "boards_count", "boards_picture", "boards_slide", "boards_tokens",
                              "boards_rings", "boards_turns",
                              "boards_all_in_one_swap", "boards_all_in_one_empty", "boards_all_in_one_spots"}) {
    ScratchFolder scratch;
    const RunResult r =
        run_corvanth({"--check", "--content", std::string(CORV_TEST_DATA) + "/" + fixture}, scratch.path());
    EXPECT_EQ(r.code, 0) << fixture << ":\n" << r.out << r.err;
  }
}

TEST(PuzzleChecks, UnfitValuesAreNamedAtTheirNode) {
  struct Case {
    const char* fixture;
    const char* from;
    const char* to;
    const char* line;
  };
  const Case cases[] = {
      {"puzzles_lock", "\"answer\": \"3,0,1,\"", "\"answer\": \"3,0,\"",
       "zoom_container/zoom2/lock: NumberLock.answer: \"3,0,\": 2 entries for 3 buttons"},
      {"puzzles_lock", "\"answer\": \"2,1,\"", "\"answer\": \"2,a,\"", "zoom_container/zoom4/lock: NumberLock.answer"},
      {"puzzles_lock", "\"iobj_remove\": \"5\"", "\"iobj_remove\": \"five\"",
       "zoom_container/zoom1/lock: NumberLock.iobj_remove"},
      {"puzzles_lock", "\"saw_another_hint\": 9", "\"saw_another_hint\": 105",
       "zoom_container/zoom1/lock: NumberLock.saw_another_hint"},
      {"puzzles_dials", "\"answer\": \"270,180,\"", "\"answer\": \"270,90,\"",
       "zoom_container/zoom1/safe: rot_puzzle.answer: 90 is never shown by the dial"},
      {"puzzles_dials", "\"round_mc\": \"./dial\"", "\"round_mc\": null",
       "zoom_container/zoom1/safe: rot_puzzle.round_mc"},
      {"puzzles_dials", "\"id\": \"button\", \"val\": 2", "\"id\": \"knob\", \"val\": 2",
       "zoom_container/zoom2/clock: Clock_two_sides1: needs a button for each hand"},
      {"puzzles_light", "\"name\": \"on2\"", "\"name\": \"start2\"",
       "zoom_container/zoom1/lights: Light_Order: no start control \"on2\""},
      {"puzzles_light", "{ \"name\": \"glow\"", "{ \"name\": \"shine\"", "Light_Order: no button \"b1/glow\""},
      {"puzzles_cards", "\"count\": 9, \"columns\": 3", "\"count\": 8, \"columns\": 3",
       "zoom_container/zoom1/board: count_puzzle: no tile \"b9\""},
      {"puzzles_cards", "\"pos\": 5 }", "\"pos\": 4 }", "FindSame: pair number (Property pos) 4 is on 3 cards"},
      {"boards_swap", "\"total_objects\": 12", "\"total_objects\": 13",
       "zoom_container/zoom1/board: backup_Swap_Puzzle1.total_objects: 13 pieces on a board of 12 slots"},
      {"boards_slide", "\"ans_arr\": [3, 1, 2]", "\"ans_arr\": [3, 1, 7]",
       "zoom_container/zoom1/board: backup_empty1: cannot be solved by play from its start (6 states) with the values"},
      {"boards_rings", "13,1,6,8,9\"", "13,1,6,8,8\"", "zoom_container/zoom1/board: move_puzzle1.start_slots"},
      {"boards_rings", "\"name\": \"btn8\"", "\"name\": \"knob8\"", "move_puzzle1: no button \"btn8\""},
      {"boards_turns", "\"total_buttons\": 4", "\"total_buttons\": 5", "Swap_Move.total_buttons: must lie in 0 to 4"},
      {"boards_picture", "{ \"type\": \"Mask\", \"size\": [116, 116], \"front_sort\": 1, \"back_sort\": 0 }, ", "",
       "Swap_Puzzle_No_crop: piece \"b1\" has no sprite mask"},
      {"boards_btn_move2", "\"h27\": { \"use\": \"Blocked\" }", "\"h25\": { \"use\": \"Blocked\" }",
       "zoom_container/zoom1/board: Btn_Move2: no path leads from cell 1 through every open cell to cell 36"},
      {"boards_btn_move2", "\"h4\": { \"use\": \"Blocked\" }", "\"h1\": { \"use\": \"Blocked\" }",
       "zoom_container/zoom1/board: Btn_Move2: cell \"h1\" is where the path starts"},
      {"boards_btn_move2", "\"name\": \"btn3\"", "\"name\": \"btn5\"",
       "zoom_container/zoom1/board: Btn_Move2: no button \"btn3\""},
      {"boards_all_in_one_swap", "\"answer\": \"3,1,2,7,5,4,6,8,9,\"", "\"answer\": \"3,1,2,7,5,x,6,8,9,\"",
       "zoom_container/zoom1/board: Swap_All_in_One.answer: \"3,1,2,7,5,x,6,8,9,\": \"x\" is not a decimal slot number"},
      {"boards_all_in_one_swap", "\"5,7,9\", \"6,8\"]", "\"5,7,9\", \"6,10\"]",
       "zoom_container/zoom1/board: Swap_All_in_One.path_arr[8]: \"6,10\" names slot 10"},
      {"boards_all_in_one_empty", "\"answer\": \"2,3,1,6,8,4,7,5\"", "\"answer\": \"2,3,1\"",
       "zoom_container/zoom1/board: Swap_All_in_One.answer: \"2,3,1\": 3 entries for 8 compared pieces"},
      {"boards_all_in_one_spots", "\"how_many_empty\": 5", "\"how_many_empty\": 12",
       "zoom_container/zoom1/board: Swap_All_in_One.how_many_empty: 12 is not 0 to the 9 pieces"},
  };
  for (const Case& c : cases) {
    ScratchFolder scratch;
    const fs::path dir = edited_copy(scratch, c.fixture, c.from, c.to);
    const RunResult r = run_corvanth({"--check", "--content", dir.string()}, scratch.path());
    EXPECT_EQ(r.code, 1) << c.to;
    EXPECT_NE(r.out.find(c.line), std::string::npos) << c.to << ":\n" << r.out;
  }
}

}  // namespace
}  // namespace corv::testing
