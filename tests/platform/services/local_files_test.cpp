// The data folder's files: atomic replacement, failures that keep the old file and leave no temporary
// file, and names that would reach outside the folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "binary_run.h"
#include "file_size_limit.h"
#include "platform/base/log.h"
#include "platform/services/file_ops.h"
#include "platform/services/files.h"

namespace corv::testing {
namespace {

namespace fs = std::filesystem;

// Writes through LocalFiles into scratch folders, makes single steps fail, then checks both the
// bytes read back and the names left in the folder. The failures come from a file size limit, from
// a folder that blocks the rename, and from a FileOps whose fsync reports an error. Comparing the
// whole listing is what reveals a forgotten temporary file.
std::vector<fs::path> listing(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
  // directory_iterator gives its entries in no fixed order, so they are sorted before being
  // compared with a list.
  std::sort(out.begin(), out.end());
  return out;
}

TEST(LocalFiles, FailedWritesKeepTheOldFileAndLeaveNoTemporaryFile) {
  ScratchFolder dir("corv-files");
  LocalFiles files(dir.path().string());
  std::string error;
  ASSERT_TRUE(files.write_atomic("save", {'o', 'l', 'd'}, error)) << error;

  // A full disk: a file size limit makes every write past 10 bytes fail.
  {
    // The 100 bytes pass the limit of 10, so the write breaks off part of the way. The three old
    // bytes must still be there afterwards, which shows that the file was not written in place.
    FileSizeLimit full(10);
    EXPECT_FALSE(files.write_atomic("save", std::vector<std::uint8_t>(100, 'n'), error));
  }
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_EQ(files.read("save"), (std::vector<std::uint8_t>{'o', 'l', 'd'}));

  // A folder in the way of the rename.
  fs::create_directories(dir.path() / "busy" / "inside");
  error.clear();
  // Here the bytes can be written and the failure comes only at the last step, since a plain file
  // cannot replace a folder. The temporary file is complete by then and still has to be removed.
  EXPECT_FALSE(files.write_atomic("busy", {'x'}, error));
  EXPECT_NE(error.find("cannot rename"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(dir.path() / "busy" / "inside"));

  EXPECT_EQ(listing(dir.path()), (std::vector<fs::path>{".lock", "busy", "save"})) << "no temporary file is left";
  error.clear();
  // Empty content is valid: the read after it must give an empty vector, which is not the same as
  // no result.
  EXPECT_TRUE(files.write_atomic("save", {}, error)) << error;
  EXPECT_EQ(files.read("save"), std::vector<std::uint8_t>{});
}

// The disk's calls, with the fsync of either files or folders failing as on an I/O error.
class FailingSyncs final : public FileOps {
 public:
  explicit FailingSyncs(bool folders) : folders_(folders) {}
  int open(const char* path, int flags, mode_t mode) override { return disk().open(path, flags, mode); }
  ssize_t write(int fd, const void* data, std::size_t size) override { return disk().write(fd, data, size); }
  int fsync(int fd) override {
    struct stat st {};
    // Looks at what the descriptor refers to, because fsync is given no path. With folders_ false,
    // plain files fail and folders are synced as usual; with true it is the other way round.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) == folders_) {
      // The caller puts the text for errno into its message, and the test looks for that text.
      errno = EIO;
      return -1;
    }
    return disk().fsync(fd);
  }
  int close(int fd) override { return disk().close(fd); }
  int rename(const char* from, const char* to) override { return disk().rename(from, to); }
  int unlink(const char* path) override { return disk().unlink(path); }

 private:
  // Calls go on to the real disk, so files are truly created, renamed and removed, and only the
  // chosen sync fails.
  static FileOps& disk() { return posix_file_ops(); }
  bool folders_;
};

TEST(LocalFiles, AFailedSyncOfTheNewFileFailsTheWriteAndOneOfTheFolderIsSaidOnce) {
  ScratchFolder dir("corv-files");
  const std::vector<std::uint8_t> old_bytes{'o', 'l', 'd'}, new_bytes{'n', 'e', 'w'};
  std::string error;
  ASSERT_TRUE(LocalFiles(dir.path().string()).write_atomic("save", old_bytes, error)) << error;
  {
    FailingSyncs disk(false);
    LocalFiles files(dir.path().string(), nullptr, disk);
    EXPECT_FALSE(files.write_atomic("save", new_bytes, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_NE(error.find(std::strerror(EIO)), std::string::npos) << error;
    EXPECT_EQ(files.read("save"), old_bytes);
    EXPECT_EQ(listing(dir.path()), (std::vector<fs::path>{".lock", "save"})) << "no temporary file is left";
  }
  // The new file is in place once renamed; only its survival of a power cut is in doubt.
  FailingSyncs disk(true);
  SilentLog log;
  LocalFiles files(dir.path().string(), &log, disk);
  // Written twice through the same LocalFiles: both writes succeed, and only a second one can show
  // that the log line is not repeated.
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(files.write_atomic("save", new_bytes, error)) << error;
  EXPECT_EQ(files.read("save"), new_bytes);
  // Stops the test here if the count differs, since the next line reads the first entry.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("cannot sync the data folder"), std::string::npos) << log.lines()[0].text;
}

TEST(LocalFiles, NamesThatAreNotPlainFileNamesAreRefused) {
  ScratchFolder dir("corv-files");
  // The data folder lies one level down, so "../outside" names a real file within the scratch
  // folder, and "sub/x" a place that could be written to.
  fs::create_directories(dir.path() / "data" / "sub");
  { std::ofstream(dir.path() / "outside") << "keep"; }
  LocalFiles files((dir.path() / "data").string());
  // The length is given because the string would otherwise end at the zero byte. As a C path the
  // name would be cut to "a", a different file from the one asked for.
  const std::string names[] = {"", ".", "..", "../outside", "sub/x", "/etc/passwd", std::string("a\0b", 3)};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_FALSE(files.write_atomic(name, {'x'}, error));
    EXPECT_NE(error.find("not a plain file name"), std::string::npos) << error;
    EXPECT_FALSE(files.exists(name));
    EXPECT_FALSE(files.read(name));
    EXPECT_FALSE(files.remove(name));
    // A rename takes two names, so the refused one is tried on either side.
    EXPECT_FALSE(files.rename(name, "y"));
    EXPECT_FALSE(files.rename("y", name));
  }
  // A false result alone would not show that nothing was touched, so the folder, its subfolder and
  // the file outside are looked at as well.
  EXPECT_EQ(listing(dir.path() / "data"), (std::vector<fs::path>{".lock", "sub"}));
  EXPECT_TRUE(fs::is_empty(dir.path() / "data" / "sub"));
  std::ifstream in(dir.path() / "outside");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
}

}  // namespace
}  // namespace corv::testing
