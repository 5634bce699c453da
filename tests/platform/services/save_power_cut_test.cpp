// Power cuts during saves. The file calls of real saves are recorded; for every prefix of them, the
// states a power cut right after that prefix may leave are built from a model of what is on disk,
// and the save must be, in each, the old save or the new one, whole (the new one alone once its write
// has returned).
//
// The model, no more than what a file system promises:
// - a file's bytes are on disk up to its last fsync; of the bytes written since, any prefix may be,
//   so a file never synced may be empty;
// - the folder's entries (files created, renamed, unlinked) are on disk as of its last fsync; of the
//   changes made since, any may be lost, each on its own (every subset of them, applied in order);
// - nothing else reaches the disk: close does not, nor does the fsync of a file reach its name;
// - a call that failed changed nothing, and the save that was there before the calls is on disk whole.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "binary_run.h"
#include "platform/services/file_ops.h"
#include "platform/services/files.h"
#include "write_file.h"

namespace corv::testing {
namespace {

constexpr const char* kSaveName = "Corvanth.txt";

struct FileCall {
  enum Kind { open, write, fsync, close, rename, unlink } kind;
  std::string path, to;  // open, unlink; rename: from `path` to `to`
  int flags = 0;         // open
  int fd = -1;           // write, fsync, close; what open returned
  std::string bytes;     // write: the bytes it wrote
  long result = 0;
};

// Makes every call on the disk and keeps it; skips (and does not keep) the fsyncs of files or of the
// folder when told to, as a saver without them would.
class RecordingFileOps final : public FileOps {
 public:
  bool skip_file_syncs = false, skip_folder_syncs = false;
  std::vector<FileCall> calls;

  int open(const char* path, int flags, mode_t mode) override {
    const int fd = disk().open(path, flags, mode);
    if (fd >= 0 && (flags & O_DIRECTORY)) folder_fds_.insert(fd);
    keep({.kind = FileCall::open, .path = path, .flags = flags, .fd = fd, .result = fd});
    return fd;
  }
  ssize_t write(int fd, const void* data, std::size_t size) override {
    const ssize_t n = disk().write(fd, data, size);
    const auto written = static_cast<std::size_t>(n > 0 ? n : 0);
    keep({.kind = FileCall::write, .fd = fd, .bytes = std::string(static_cast<const char*>(data), written), .result = n});
    return n;
  }
  int fsync(int fd) override {
    if (folder_fds_.count(fd) ? skip_folder_syncs : skip_file_syncs) return 0;
    const int r = disk().fsync(fd);
    keep({.kind = FileCall::fsync, .fd = fd, .result = r});
    return r;
  }
  int close(int fd) override {
    folder_fds_.erase(fd);
    const int r = disk().close(fd);
    keep({.kind = FileCall::close, .fd = fd, .result = r});
    return r;
  }
  int rename(const char* from, const char* to) override {
    const int r = disk().rename(from, to);
    keep({.kind = FileCall::rename, .path = from, .to = to, .result = r});
    return r;
  }
  int unlink(const char* path) override {
    const int r = disk().unlink(path);
    keep({.kind = FileCall::unlink, .path = path, .result = r});
    return r;
  }

 private:
  static FileOps& disk() { return posix_file_ops(); }
  void keep(FileCall call) {
    const int e = errno;
    calls.push_back(std::move(call));
    errno = e;
  }
  std::set<int> folder_fds_;
};

// What the save may hold after a power cut, by the model above: a content, or nullopt for no file.
using SaveState = std::optional<std::string>;

class PowerCutModel {
 public:
  PowerCutModel(std::string folder, std::string old_save) : folder_(std::move(folder)), old_save_(std::move(old_save)) {}

  std::set<SaveState> states_after(const std::vector<FileCall>& calls, std::size_t count) const {
    std::vector<Inode> inodes{{old_save_, old_save_.size()}};
    Entries on_disk{{kSaveName, 0}}, live = on_disk;
    std::vector<Change> unsynced;
    std::map<int, int> fds;  // open descriptor: inode, or kFolder
    for (std::size_t i = 0; i < count; ++i) {
      const FileCall& c = calls[i];
      if (c.result < 0) continue;
      switch (c.kind) {
        case FileCall::open:
          if (c.path == folder_) {
            fds[c.fd] = kFolder;
          } else if (const std::string name = name_of(c.path); (c.flags & O_CREAT) && !live.count(name)) {
            inodes.push_back({});
            const int inode = static_cast<int>(inodes.size()) - 1;
            fds[c.fd] = live[name] = inode;
            unsynced.push_back({Change::create, name, {}, inode});
          } else {
            fds[c.fd] = live.at(name);
          }
          break;
        case FileCall::write:
          inodes.at(static_cast<std::size_t>(fds.at(c.fd))).bytes += c.bytes;
          break;
        case FileCall::fsync:
          if (fds.at(c.fd) == kFolder) {
            on_disk = live;
            unsynced.clear();
          } else {
            Inode& inode = inodes.at(static_cast<std::size_t>(fds.at(c.fd)));
            inode.synced = inode.bytes.size();
          }
          break;
        case FileCall::close:
          fds.erase(c.fd);
          break;
        case FileCall::rename: {
          const std::string from = name_of(c.path), to = name_of(c.to);
          const int inode = live.at(from);
          live.erase(from);
          live[to] = inode;
          unsynced.push_back({Change::rename, from, to, inode});
          break;
        }
        case FileCall::unlink:
          live.erase(name_of(c.path));
          unsynced.push_back({Change::remove, name_of(c.path), {}, -1});
          break;
      }
    }
    if (unsynced.size() > 16) throw std::runtime_error("too many unsynced changes to the folder to model");
    std::set<int> saves;  // the inode at the save's name in each state; kNone for no file
    for (unsigned kept = 0; kept < (1u << unsynced.size()); ++kept) {
      Entries entries = on_disk;
      for (std::size_t j = 0; j < unsynced.size(); ++j)
        if (kept & (1u << j)) unsynced[j].apply(entries);
      const auto save = entries.find(kSaveName);
      saves.insert(save == entries.end() ? kNone : save->second);
    }
    std::set<SaveState> states;
    for (const int id : saves) {
      if (id == kNone) {
        states.insert(std::nullopt);
        continue;
      }
      const Inode& inode = inodes.at(static_cast<std::size_t>(id));
      for (std::size_t size = inode.synced; size <= inode.bytes.size(); ++size) states.insert(inode.bytes.substr(0, size));
    }
    return states;
  }

 private:
  static constexpr int kFolder = -1, kNone = -2;
  struct Inode {
    std::string bytes;
    std::size_t synced = 0;  // bytes.substr(0, synced) is on disk
  };
  using Entries = std::map<std::string, int>;  // name: inode
  struct Change {
    enum Kind { create, rename, remove } kind;
    std::string name, to;
    int inode;
    void apply(Entries& entries) const {
      if (kind == remove || kind == rename) entries.erase(name);
      if (kind == create) entries[name] = inode;
      if (kind == rename) entries[to] = inode;
    }
  };

  std::string name_of(const std::string& path) const {
    if (path.rfind(folder_ + "/", 0) != 0) throw std::runtime_error("a call outside the data folder: " + path);
    return path.substr(folder_.size() + 1);
  }

  std::string folder_, old_save_;
};

std::string describe(const SaveState& state) {
  if (!state) return "no file";
  if (state->empty()) return "an empty file";
  return std::to_string(state->size()) + " bytes \"" + state->substr(0, 12) + "...\"";
}

struct PowerCutFinding {
  std::size_t calls = 0;  // the power cut came after this many calls
  SaveState state;
  std::string text;
};

// Saves three times over a save on disk, through `ops`; returns every state of the save that is not
// the old save or the new one (the new one alone once its write returned) after a power cut.
std::vector<PowerCutFinding> power_cuts_of_three_saves(RecordingFileOps& ops) {
  ScratchFolder dir("corv-power-cut");
  const std::string folder = dir.path().string();
  // Different sizes, none the start of another.
  const std::vector<std::string> saves = {"save 0 before", "save 1 " + std::string(300, 'a'), "save 2",
                                          "save 3 " + std::string(200, 'c')};
  auto bytes_of = [](const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
  EXPECT_TRUE(write_file(LocalFiles(folder), kSaveName, bytes_of(saves[0])));
  std::vector<std::size_t> returned_at;  // calls made when save 1, 2, 3 returned
  {
    LocalFiles files(folder, nullptr, ops);
    for (std::size_t i = 1; i < saves.size(); ++i) {
      EXPECT_TRUE(write_file(files, kSaveName, bytes_of(saves[i])));
      returned_at.push_back(ops.calls.size());
    }
  }
  EXPECT_EQ(read_text(dir.path() / kSaveName), saves.back()) << "the recorded calls are the saves'";

  const PowerCutModel model(folder, saves[0]);
  std::vector<PowerCutFinding> findings;
  std::size_t done = 0;  // saves returned
  for (std::size_t count = 0; count <= ops.calls.size(); ++count) {
    while (done < returned_at.size() && returned_at[done] <= count) ++done;
    const bool writing = done < returned_at.size() && count > (done == 0 ? 0 : returned_at[done - 1]);
    for (const SaveState& state : model.states_after(ops.calls, count)) {
      if (state == saves[done] || (writing && state == saves[done + 1])) continue;
      findings.push_back({count, state,
                          "a power cut after call " + std::to_string(count) + " of " + std::to_string(ops.calls.size()) +
                              " (" + std::to_string(done) + " saves returned) may leave " + describe(state)});
    }
  }
  return findings;
}

TEST(SavePowerCuts, EveryPowerCutDuringSavesLeavesTheOldSaveOrTheNewOneWhole) {
  RecordingFileOps ops;
  const std::vector<PowerCutFinding> findings = power_cuts_of_three_saves(ops);
  for (std::size_t i = 0; i < std::min<std::size_t>(findings.size(), 5); ++i) ADD_FAILURE() << findings[i].text;
  EXPECT_EQ(findings.size(), 0u) << "states that are not a whole save";
  std::size_t syncs = 0;
  for (const FileCall& c : ops.calls) syncs += c.kind == FileCall::fsync;
  EXPECT_EQ(syncs, 6u) << "each save syncs its file and the folder";
}

// Each sync matters: without it the model finds the state a power cut may leave.
TEST(SavePowerCuts, WithoutItsSyncsASaveCanBeLost) {
  struct Case {
    const char* without;
    bool file_syncs, folder_syncs;
    SaveState found;  // a state the model finds
  };
  const Case cases[] = {
      {"the file's sync", false, true, ""},
      {"the folder's sync", true, false, "save 0 before"},
      {"both", false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.without);
    RecordingFileOps ops;
    ops.skip_file_syncs = !c.file_syncs;
    ops.skip_folder_syncs = !c.folder_syncs;
    const std::vector<PowerCutFinding> findings = power_cuts_of_three_saves(ops);
    const bool found = std::any_of(findings.begin(), findings.end(), [&](const auto& f) { return f.state == c.found; });
    EXPECT_TRUE(found) << describe(c.found) << " is not among the " << findings.size() << " states found";
  }
}

}  // namespace
}  // namespace corv::testing
