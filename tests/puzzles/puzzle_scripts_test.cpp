// Every puzzle fixture's scripts, played by the built binary headless on each platform.
#include <gtest/gtest.h>

#include <filesystem>

#include "binary_run.h"

namespace corv::testing {
namespace {

namespace fs = std::filesystem;

void play_scripts(const std::string& fixture) {
  const fs::path dir = fs::path(CORV_TEST_DATA) / fixture;
  int played = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".script") continue;
    for (const char* platform : {"desktop", "web", "android"}) {
      ScratchFolder scratch;
      const RunResult r =
          run_corvanth({"--headless", "--content", dir.string(), "--platform", platform, "--seed", "5", "--data-dir",
                        (scratch.path() / "data").string(), "--script", entry.path().string()},
                       scratch.path());
      EXPECT_EQ(r.code, 0) << entry.path().filename() << " on " << platform << ":\n" << r.err;
    }
    ++played;
  }
  EXPECT_GT(played, 0) << fixture;
}

TEST(PuzzleScripts, NumberLocks) { play_scripts("puzzles_lock"); }
TEST(PuzzleScripts, Dials) { play_scripts("puzzles_dials"); }
TEST(PuzzleScripts, LightOrder) { play_scripts("puzzles_light"); }
TEST(PuzzleScripts, CountAndFindSame) { play_scripts("puzzles_cards"); }
TEST(PuzzleScripts, ButtonMovePath) { play_scripts("boards_btn_move2"); }

}  // namespace
}  // namespace corv::testing
