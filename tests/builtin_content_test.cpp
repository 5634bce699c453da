// The built-in game's content, run through the `corvanth` binary without --content: it passes the
// validator, starts on a fresh data folder, writes its save and shows its title page.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace corv {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int code = -1;
  std::string out, err;
};

std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct BuiltinContent : ::testing::Test {
  fs::path dir;  // scratch: the data folder and the captured output

  BuiltinContent() {
    std::string pattern = (fs::temp_directory_path() / "corv-builtin-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir = pattern;
    fs::create_directory(dir / "data");
  }
  ~BuiltinContent() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  Outcome run(const std::vector<std::string>& args) {
    std::string cmd = quote(CORV_BINARY);
    for (const auto& a : args) cmd += " " + quote(a);
    cmd += " >" + quote((dir / "out").string()) + " 2>" + quote((dir / "err").string()) + " </dev/null";
    const int status = std::system(cmd.c_str());
    Outcome r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(dir / "out");
    r.err = slurp(dir / "err");
    return r;
  }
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
