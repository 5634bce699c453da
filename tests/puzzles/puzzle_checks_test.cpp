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
  for (const char* fixture : {"puzzles_lock"}) {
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
