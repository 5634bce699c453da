// The built-in game's content, run through the `corvanth` binary without --content: it passes the
// validator, starts on a fresh data folder, writes its save and shows its title page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "binary_run.h"

namespace corv {
namespace {

namespace fs = std::filesystem;

using corv::testing::RunResult;
using Outcome = RunResult;

struct BuiltinContent : ::testing::Test {
  corv::testing::ScratchFolder scratch{"corv-builtin"};  // the data folder and the captured output
  fs::path dir = scratch.path();

  BuiltinContent() { fs::create_directory(dir / "data"); }

  Outcome run(const std::vector<std::string>& args) { return corv::testing::run_corvanth(args, dir); }
  std::string data_dir() const { return (dir / "data").string(); }
};

TEST_F(BuiltinContent, PassesTheValidatorWithoutProblems) {
  const Outcome r = run({"--check"});
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  const std::string all = r.out + r.err;
  EXPECT_NE(all.find("0 errors, 0 warnings"), std::string::npos) << all;
}

TEST_F(BuiltinContent, TitleScriptOnAFreshDataFolderThenRelaunchLoadsTheSave) {
  const Outcome first = run({"--headless", "--data-dir", data_dir(), "--script", CORV_TEST_DATA "/builtin/title.script"});
  ASSERT_EQ(first.code, 0) << first.out << first.err;
  const fs::path save = fs::path(data_dir()) / "Corvanth.txt";
  ASSERT_TRUE(fs::is_regular_file(save));
  EXPECT_GT(fs::file_size(save), 0u);

  // The second launch finds the file it wrote and reads it back without complaint.
  const Outcome second = run({"--headless", "--data-dir", data_dir(), "--frames", "5", "--log-level", "debug"});
  EXPECT_EQ(second.code, 0) << second.out << second.err;
  EXPECT_NE(second.err.find("load game"), std::string::npos) << second.err;
  EXPECT_EQ(second.err.find("save file not exist"), std::string::npos) << second.err;
  EXPECT_EQ(second.err.find("unreadable"), std::string::npos) << second.err;
  EXPECT_EQ(second.err.find("[error]"), std::string::npos) << second.err;
}

}  // namespace
}  // namespace corv
