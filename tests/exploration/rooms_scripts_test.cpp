// The rooms' fixture scripts, played by the `corvanth` binary on each platform kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "binary_run.h"
#include "core/save_data.h"
#include "core/save_stream.h"

namespace corv::testing {
namespace {

namespace fs = std::filesystem;

struct RoomScripts : ::testing::TestWithParam<const char*> {
  ScratchFolder scratch{"corv-rooms"};
  fs::path data = scratch.path() / "data";

  // Strict unless the script plays a content error on purpose (and expects its line).
  RunResult play(const std::string& content, const std::string& script, bool strict = true) {
    const std::string dir = std::string(CORV_TEST_DATA) + "/" + content;
    std::vector<std::string> args{"--headless", "--platform", GetParam(), "--content", dir, "--data-dir", data.string(),
                                  "--script", dir + "/" + script};
    if (strict) args.push_back("--strict");
    return run_corvanth(args, scratch.path());
  }
};

TEST_P(RoomScripts, TitleAndMenu) {
  const RunResult r = play("rooms_title", "menu.script");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
}

TEST_P(RoomScripts, ResumeKeepsTheSavedProgress) {
  fs::create_directories(data);
  SaveData saved = SaveData::fresh();
  saved.code_arr[12] = true;
  saved.resume = true;
  const auto bytes = write_save_stream(saved);
  std::ofstream(data / "Corvanth.txt", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  const RunResult r = play("rooms_title", "resume.script");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
}

TEST_P(RoomScripts, BackgroundsByArrowsAndJumpControls) {
  const RunResult r = play("rooms_nav", "walk.script", false);  // Bg3's seen_true "x" is skipped with an error
  EXPECT_EQ(r.code, 0) << r.out << r.err;
}

// A new game through every background, two doors and the menu; a second launch on the same data folder
// resumes with the doors open and the clues seen.
TEST_P(RoomScripts, DoorsStayOpenAcrossLaunches) {
  for (const char* script : {"open.script", "reopen.script"}) {
    const RunResult r = play("rooms_doors", script);
    EXPECT_EQ(r.code, 0) << script << "\n" << r.out << r.err;
  }
}

// The built-in game: a play-through of the rooms, then a second launch on the same data folder.
TEST_P(RoomScripts, TheBuiltInGamePlaysThroughTheRoomsAndResumes) {
  const std::string scripts = std::string(CORV_TEST_DATA) + "/rooms_builtin/";
  for (const char* script : {"play.script", "resume.script"}) {
    const RunResult r = run_corvanth(
        {"--headless", "--platform", GetParam(), "--data-dir", data.string(), "--strict", "--script", scripts + script},
        scratch.path());
    EXPECT_EQ(r.code, 0) << script << "\n" << r.out << r.err;
    EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Platforms, RoomScripts, ::testing::Values("desktop", "web", "android"));

}  // namespace
}  // namespace corv::testing
