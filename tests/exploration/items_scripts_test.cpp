// The item fixture played by scripts through the binary, on every platform kind, stopped half-way and
// resumed in a new process on the same data folder through the title page's Resume button.
#include <gtest/gtest.h>

#include <fstream>

#include "binary_run.h"
#include "platform/base/json.h"

namespace corv::testing {
namespace {

TEST(ItemsScriptsTest, PlayedInTwoRunsToTheCompletionPageOnEveryPlatform) {
  const std::string content = CORV_TEST_DATA "/items_game";
  for (const char* platform : {"desktop", "web", "android"}) {
    ScratchFolder dir;
    const std::string data = (dir.path() / "data").string();
    auto play = [&](const std::string& script) {
      return run_corvanth(
          {"--headless", "--content", content, "--data-dir", data, "--platform", platform, "--strict", "--script", script},
          dir.path());
    };
    const RunResult first = play(content + "/play_1.script");
    ASSERT_EQ(first.code, 0) << platform << "\n" << first.err;
    const Json state = Json::parse(first.out);
    EXPECT_EQ(state["bar"], state["inv_arr"]) << platform;
    EXPECT_EQ(state["hit_arr"][7], true);
    EXPECT_EQ(state["hit_arr"][6], true);
    EXPECT_EQ(state["hit_arr"][20], true);
    EXPECT_EQ(state["door_arr"][5], true);

    // The second half ends on the platform's completion page.
    const std::string page = std::string(platform) == "android" ? "AndroidComplete" : "GameComplete";
    const auto second_script = dir.path() / "play_2.script";
    std::ofstream(second_script) << read_text(content + "/play_2.script") << "expect active " << page
                                 << "\nexpect inactive inventory\ndump-state\n";
    const RunResult second = play(second_script.string());
    ASSERT_EQ(second.code, 0) << platform << "\n" << second.err;
    const Json end = Json::parse(second.out);
    EXPECT_EQ(end["bar"], end["inv_arr"]) << platform;
    for (int slot : {20, 21, 22, 23, 40, 50}) EXPECT_EQ(end["hit_arr"][slot], true) << platform << " " << slot;
    EXPECT_EQ(end["door_arr"][5], true) << platform;
    if (std::string(platform) == "android") {
      EXPECT_EQ(end["resume"], false) << "a finished game is not offered for resume";
    }
  }
}

}  // namespace
}  // namespace corv::testing
