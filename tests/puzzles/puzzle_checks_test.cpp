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
  // The edit goes into a copy under the scratch folder, so the fixture that other tests read stays
  // as it is.
  const fs::path dir = scratch.path() / fixture;
  fs::copy(fs::path(CORV_TEST_DATA) / fixture, dir, fs::copy_options::recursive);
  std::string scene = read_text(dir / "scene.json");
  // Only the first match is replaced, so a case's text must be long enough that its first
  // occurrence is the intended one.
  const auto at = scene.find(from);
  // Fails loudly when a fixture no longer holds the text; otherwise the case would check an
  // unedited scene.
  if (at == std::string::npos) throw std::runtime_error("no \"" + from + "\" in " + fixture);
  scene.replace(at, from.size(), to);
  // The unnamed stream closes at the end of the statement, so the file is complete before the
  // binary opens it.
  std::ofstream(dir / "scene.json") << scene;
  return dir;
}

TEST(PuzzleChecks, TheFixturesPass) {
  for (const char* fixture : {"puzzles_lock", "puzzles_dials", "puzzles_light", "puzzles_cards", "boards_btn_move2"}) {
    ScratchFolder scratch;
    const RunResult r =
        run_corvanth({"--check", "--content", std::string(CORV_TEST_DATA) + "/" + fixture}, scratch.path());
    EXPECT_EQ(r.code, 0) << fixture << ":\n" << r.out << r.err;
  }
}

// Each case spoils one value of a fixture and expects exit code 1 plus a line that names the node
// and the field or puzzle.
TEST(PuzzleChecks, UnfitValuesAreNamedAtTheirNode) {
  struct Case {
    const char* fixture;
    const char* from;
    const char* to;
    const char* line;
  };
  // Two cases worked through: cutting the answer "3,0,1," to "3,0," leaves 2 entries for 3
  // buttons, and changing one card's pos from 5 to 4 gives pair 4 a third card, which the check
  // reports as "4 is on 3 cards".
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
  };
  for (const Case& c : cases) {
    // A new folder for each case keeps one edit from leaking into the next.
    ScratchFolder scratch;
    const fs::path dir = edited_copy(scratch, c.fixture, c.from, c.to);
    const RunResult r = run_corvanth({"--check", "--content", dir.string()}, scratch.path());
    EXPECT_EQ(r.code, 1) << c.to;
    // A substring search, so a case may give just the start of a message, as the "2,a," case does
    // by stopping after the field name.
    EXPECT_NE(r.out.find(c.line), std::string::npos) << c.to << ":\n" << r.out;
  }
}

}  // namespace
}  // namespace corv::testing
