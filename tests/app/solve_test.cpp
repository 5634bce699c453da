// `corvanth --solve`: the walkthrough it writes of the starter game plays from the title page to the
// completion page under --strict on every platform kind, and a game that cannot be finished gets none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "binary_run.h"
#include "edited_starter.h"

namespace corv::testing {
namespace {

namespace fs = std::filesystem;

TEST(Solve, TheStartersWalkthroughPlaysToTheEndOnEveryPlatformKind) {
  ScratchFolder scratch;
  const fs::path game = scratch.path() / "game";
  write_edited_starter(game, {});
  const RunResult solved = run_corvanth({"--solve", "--content", game.string()}, scratch.path());
  ASSERT_EQ(solved.code, 0) << solved.err;
  EXPECT_NE(solved.out.find("# Its clue (seen_arr[1])"), std::string::npos) << solved.out;
  const fs::path script = scratch.path() / "solved.script";
  std::ofstream(script) << solved.out;
  for (const char* platform : {"desktop", "web", "android"}) {
    SCOPED_TRACE(platform);
    const fs::path data = scratch.path() / (std::string("data-") + platform);
    fs::create_directories(data);
    const RunResult played = run_corvanth({"--headless", "--strict", "--platform", platform, "--data-dir", data.string(),
                                           "--content", game.string(), "--script", script.string()},
                                          scratch.path());
    EXPECT_EQ(played.code, 0) << played.err;
  }
}

TEST(Solve, AGameThatCannotBeFinishedGetsNoWalkthrough) {
  ScratchFolder scratch;
  const fs::path game = scratch.path() / "game";
  write_edited_starter(game, {{"scene.json", "\"show_arr\": [\"Bg1/obj1\"]", "\"show_arr\": []"}});
  const RunResult solved = run_corvanth({"--solve", "--content", game.string()}, scratch.path());
  EXPECT_EQ(solved.code, 1);
  EXPECT_NE(solved.err.find("the completion page cannot be reached from a new game"), std::string::npos) << solved.err;
}

}  // namespace
}  // namespace corv::testing
