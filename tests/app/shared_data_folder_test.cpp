// Two games on one data folder: the second plays, tells the player in the window that it keeps
// nothing (at start and at its first save, once each), and leaves the first game's save alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "binary_run.h"
#include "game_fixture.h"
#include "platform/scene/notice.h"

namespace corv::testing {
namespace {

namespace fs = std::filesystem;

TEST(SharedDataFolder, TheSecondGameSaysInTheWindowThatItDoesNotSaveAndChangesNothing) {
  GameFixture first;  // holds its data folder and has saved a fresh game in it
  first.load();
  const std::string saved = read_text(first.save_path());
  ASSERT_FALSE(saved.empty());

  ScratchFolder dir("corv-second-game");
  const std::string told = std::string("expect state notice \"") + Notice::kNotSaving.english + "\"\n";
  std::ofstream(dir.path() / "second.script") << "frames 1\n" << told
                                              << "wait 7\n"
                                                 "expect state notice \"\"\n"
                                                 "tap Title/Play_Page/Play\n"
                                                 "tap Title/inst/Start\n"
                                                 "wait 2\n"
                                                 "expect active Bg1\n"
                                              << told  // entering the room saved
                                              << "wait 7\n"
                                                 "tap Bg1/zoom30\n"
                                                 "wait 0.5\n"
                                                 "expect active Zoom/zoom30\n"
                                                 "expect state notice \"\"\n";  // so did opening the view
  const RunResult r = run_corvanth({"--headless", "--data-dir", first.data.path().string(), "--script",
                                    (dir.path() / "second.script").string()},
                                   dir.path());
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.err.find("another game is using the data folder"), std::string::npos) << r.err;
  EXPECT_EQ(read_text(first.save_path()), saved) << "the first game's save is untouched";
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(first.data.path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".lock", "Corvanth.txt"}));
}

}  // namespace
}  // namespace corv::testing
