// The data folder under attack and shared: planted links are never written through, a second game on
// the same folder never changes it, and start-up removes the temporary files of saves, no other file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "binary_run.h"
#include "platform/base/log.h"
#include "platform/services/files.h"
#include "write_file.h"

namespace corv::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Runs `fn` in a child process; its return value is the child's exit code.
template <class Fn>
int in_child(Fn fn) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(fn());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SaveFileSafety, PlantedLinksAreNeverWrittenThrough) {
  ScratchFolder dir("corv-links");
  const fs::path data = dir.path() / "data", victim = dir.path() / "victim";
  fs::create_directories(data);
  { std::ofstream(victim) << "keep"; }
  // The old fixed temporary name and the next unique one, both planted as links to another file.
  SilentLog log;
  LocalFiles files(data.string(), &log);
  fs::create_symlink(victim, data / "Corvanth.txt.tmp");
  fs::create_symlink(victim, data / ("Corvanth.txt.tmp-" + std::to_string(::getpid()) + "-1"));
  std::string error;
  EXPECT_FALSE(files.write_atomic("Corvanth.txt", bytes("save"), error)) << "a planted temporary name is not used";
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
  EXPECT_TRUE(files.write_atomic("Corvanth.txt", bytes("save"), error)) << error;
  EXPECT_EQ(read_text(victim), "keep");

  // A save that is itself a link: replaced by a regular file, its target untouched, and said so.
  fs::remove(data / "Corvanth.txt");
  fs::create_symlink(victim, data / "Corvanth.txt");
  EXPECT_TRUE(files.write_atomic("Corvanth.txt", bytes("new"), error)) << error;
  EXPECT_EQ(read_text(victim), "keep");
  EXPECT_FALSE(fs::is_symlink(data / "Corvanth.txt"));
  EXPECT_EQ(read_text(data / "Corvanth.txt"), "new");
  EXPECT_TRUE(log.contains("is a symbolic link")) << "the replacement is logged";
}

TEST(SaveFileSafety, ASecondGameOnTheFolderNeverChangesIt) {
  ScratchFolder dir("corv-lock");
  const std::string data = dir.path().string();
  {
    LocalFiles first(data);
    ASSERT_TRUE(write_file(first, "Corvanth.txt", bytes("first")));
    EXPECT_EQ(first.write_refusal(), "");
    const int code = in_child([&] {
      LocalFiles second(data);
      std::string error;
      int failures = 0;
      failures += second.write_refusal().find("another game") == std::string::npos;
      failures += second.write_atomic("Corvanth.txt", bytes("second"), error);
      failures += error.find("another game") == std::string::npos;
      failures += second.remove("Corvanth.txt");
      failures += second.rename("Corvanth.txt", "other");
      failures += second.read("Corvanth.txt") != bytes("first");  // reading is allowed
      return failures;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(read_text(dir.path() / "Corvanth.txt"), "first");
  }
  // Once the first game has ended, the next one may save.
  EXPECT_EQ(in_child([&] { return write_file(LocalFiles(data), "Corvanth.txt", bytes("next")) ? 0 : 1; }), 0);
  EXPECT_EQ(read_text(dir.path() / "Corvanth.txt"), "next");
}

TEST(SaveFileSafety, TemporaryFilesOfAKilledGameAreRemovedByTheNextOne) {
  ScratchFolder dir("corv-stale");
  struct Case {
    const char* name;
    bool removed;
  };
  const Case cases[] = {
      {"Corvanth.txt.tmp-123-4", true},  // what a save writes before its rename
      {"settings.json.tmp-9-17", true},
      {"Corvanth.txt", false},
      // The player's own files, and names a save never writes.
      {"notes.tmp-backup", false},
      {"Corvanth.txt.tmp-", false},
      {"Corvanth.txt.tmp-123", false},
      {"Corvanth.txt.tmp-123-", false},
      {"Corvanth.txt.tmp--4", false},
      {"Corvanth.txt.tmp-123-4x", false},
      {"Corvanth.txt.tmp-12-3.bak", false},
      {"Corvanth.txt.tmp-1-2-3", false},
      {".tmp-123-4", false},
  };
  for (const Case& c : cases) std::ofstream(dir.path() / c.name) << "x";
  fs::create_directories(dir.path() / "photos.tmp-1-2");  // a folder is never removed
  LocalFiles files(dir.path().string());
  for (const Case& c : cases) EXPECT_EQ(fs::exists(dir.path() / c.name), !c.removed) << c.name;
  EXPECT_TRUE(fs::is_directory(dir.path() / "photos.tmp-1-2"));
}

}  // namespace
}  // namespace corv::testing
