// `corvanth --solve`: the walkthroughs it writes of the starter game and of the built-in game play
// from the title page to the completion page under --strict on every platform kind (the built-in game
// on Android only, where solved locks add the interstitial's notice, unless CORV_LONG=1), and a game
// that cannot be finished gets none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "binary_run.h"
#include "edited_starter.h"
#include "reload_points.h"

namespace corv::testing {
namespace {

namespace fs = std::filesystem;

// Writes the walkthrough of the game in `content` ("" : the built-in game) and plays it on each kind.
void solve_and_play(const fs::path& scratch, const std::string& content, const std::vector<std::string>& platforms) {
  std::vector<std::string> where;
  if (!content.empty()) where = {"--content", content};
  std::vector<std::string> args{"--solve"};
  args.insert(args.end(), where.begin(), where.end());
  const RunResult solved = run_corvanth(args, scratch);
  ASSERT_EQ(solved.code, 0) << solved.err;
  EXPECT_NE(solved.out.find("# Its clue (seen_arr["), std::string::npos) << solved.out;
  const fs::path script = scratch / "solved.script";
  std::ofstream(script) << solved.out;
  for (const std::string& platform : platforms) {
    SCOPED_TRACE(platform);
    const fs::path data = scratch / ("data-" + platform);
    fs::create_directories(data);
    std::vector<std::string> play{"--headless", "--strict", "--platform", platform, "--data-dir", data.string(), "--script",
                                  script.string()};
    play.insert(play.end(), where.begin(), where.end());
    const RunResult played = run_corvanth(play, scratch);
    EXPECT_EQ(played.code, 0) << played.err;
  }
}

TEST(Solve, TheStartersWalkthroughPlaysToTheEndOnEveryPlatformKind) {
  ScratchFolder scratch;
  const fs::path game = scratch.path() / "game";
  write_edited_starter(game, {});
  solve_and_play(scratch.path(), game.string(), {"desktop", "web", "android"});
}

TEST(Solve, TheBuiltInGamesWalkthroughPlaysToTheEnd) {
  ScratchFolder scratch;
  if (short_or_long(0, 1))
    solve_and_play(scratch.path(), "", {"desktop", "web", "android"});
  else
    solve_and_play(scratch.path(), "", {"android"});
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
