// Games killed while saving: a child process saves successive states in a loop and is SIGKILLed at
// random moments; after each kill the save reads back as the last state it finished or the one it
// was writing. Also two games on one folder, a full disk and a read-only folder.
// CORV_LONG=1 runs ten times as many kills.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "binary_run.h"
#include "core/save_stream.h"
#include "file_size_limit.h"
#include "platform/services/files.h"
#include "write_file.h"

namespace corv::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSave = "Corvanth.txt";
constexpr int kBits = 40;

int rounds(int short_mode) { return std::getenv("CORV_LONG") ? short_mode * 10 : short_mode; }

// State `k` of writer `w`: k in the hit flags, w in the object flags, a k-dependent inventory so
// that files differ in size.
SaveData state_of(int w, long long k) {
  SaveData d = SaveData::fresh();
  for (int i = 0; i < kBits; ++i) d.hit_arr[static_cast<std::size_t>(i)] = (k >> i) & 1;
  d.obj_arr[static_cast<std::size_t>(w)] = true;
  for (long long i = 0; i < k % 9; ++i) d.inv_arr.add(static_cast<int>(i + 1));
  d.resume = k % 2;
  return d;
}

struct Decoded {
  int writer = -1;
  long long k = -1;
};

Decoded decode(const SaveData& d) {
  Decoded out;
  out.k = 0;
  for (int i = 0; i < kBits; ++i) out.k |= static_cast<long long>(d.hit_arr[static_cast<std::size_t>(i)]) << i;
  for (int w = 0; w < 2; ++w)
    if (d.obj_arr[static_cast<std::size_t>(w)]) out.writer = w;
  return out;
}

// A game that saves states first, first + 1, ... into `folder`, writing each finished k to `report`.
[[noreturn]] void saving_game(const std::string& folder, int writer, long long first, int report) {
  LocalFiles files(folder);
  for (long long k = first;; ++k) {
    if (write_file(files, kSave, write_save_stream(state_of(writer, k)))) {
      if (::write(report, &k, sizeof k) != static_cast<ssize_t>(sizeof k)) ::_exit(3);
    }
  }
}

struct Child {
  pid_t pid = -1;
  int report = -1;
  long long last = -1;  // the last state it reported finished
};

Child start(const std::string& folder, int writer, long long first) {
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("pipe");
  Child c;
  c.pid = ::fork();
  if (c.pid == 0) {
    ::close(fds[0]);
    saving_game(folder, writer, first, fds[1]);
  }
  ::close(fds[1]);
  c.report = fds[0];
  return c;
}

void kill_and_collect(Child& c) {
  ::kill(c.pid, SIGKILL);
  ::waitpid(c.pid, nullptr, 0);
  long long k = 0;
  while (::read(c.report, &k, sizeof k) == static_cast<ssize_t>(sizeof k)) c.last = k;
  ::close(c.report);
}

// The file as (writer, k); fails the test when it is missing or unreadable.
Decoded read_back(const fs::path& folder) {
  LocalFiles reader(folder.string());
  const auto bytes = reader.read(kSave);
  EXPECT_TRUE(bytes.has_value()) << "the save is missing";
  if (!bytes) return {};
  const SaveReadResult r = read_save_stream(*bytes);
  EXPECT_TRUE(r) << "the save is damaged: " << r.error << " (" << bytes->size() << " bytes)";
  return r ? decode(*r.data) : Decoded{};
}

void wait_random(std::mt19937& rng, int max_ms) {
  std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, max_ms * 1000)(rng)));
}

TEST(KillTest, AKilledGameLeavesItsLastOrItsNextState) {
  ScratchFolder dir("corv-kill");
  std::mt19937 rng(20261223);
  ASSERT_TRUE(write_file(LocalFiles(dir.path().string()), kSave, write_save_stream(state_of(0, 0))));
  long long next = 1;
  int saves = 0;
  for (int round = 0; round < rounds(200) && !HasFailure(); ++round) {
    Child c = start(dir.path().string(), 0, next);
    wait_random(rng, 15);
    kill_and_collect(c);
    const Decoded d = read_back(dir.path());
    if (c.last < 0) {  // killed before its first save finished: the previous state or the one written
      EXPECT_TRUE(d.k == next - 1 || d.k == next) << "round " << round << ": " << d.k;
    } else {
      EXPECT_TRUE(d.k == c.last || d.k == c.last + 1) << "round " << round << ": " << d.k << " after " << c.last;
      saves += static_cast<int>(c.last - next + 1);
    }
    next = std::max(next, d.k + 1);
  }
  RecordProperty("saves", saves);
  EXPECT_GT(saves, 0);
}

TEST(KillTest, TwoGamesOnOneFolderNeverPublishAPartialFile) {
  ScratchFolder dir("corv-kill2");
  std::mt19937 rng(7);
  ASSERT_TRUE(write_file(LocalFiles(dir.path().string()), kSave, write_save_stream(state_of(0, 0))));
  long long next = 1;
  Decoded previous{0, 0};
  for (int round = 0; round < rounds(60) && !HasFailure(); ++round) {
    Child a = start(dir.path().string(), 0, next);
    Child b = start(dir.path().string(), 1, next);
    const bool a_first = rng() % 2;
    wait_random(rng, 15);
    kill_and_collect(a_first ? a : b);
    wait_random(rng, 5);
    kill_and_collect(a_first ? b : a);
    const Decoded d = read_back(dir.path());
    // Only the game that holds the folder saves (the other one may take it over once the first was
    // killed): the file is the last state its writer finished or the one it was writing, or the
    // state before the round when neither published one.
    const Child& writer = d.writer == 0 ? a : b;
    const bool complete = writer.last >= 0 ? d.k == writer.last || d.k == writer.last + 1 : d.k == next;
    EXPECT_TRUE(complete || (d.writer == previous.writer && d.k == previous.k))
        << "round " << round << ": writer " << d.writer << " state " << d.k << " after " << a.last << " / " << b.last;
    previous = d;
    next = std::max(next, d.k + 1);
  }
}

// Saves into `folder` that must all fail, then checks the old file is intact.
void expect_failing_saves_keep_the_file(const fs::path& folder, const SaveData& before) {
  const int code = [&] {
    const pid_t pid = ::fork();
    if (pid == 0) {
      LocalFiles files(folder.string());
      int succeeded = 0;
      for (long long k = 0; k < 50; ++k)
        succeeded += write_file(files, kSave, write_save_stream(state_of(0, 1000 + k)));
      ::_exit(succeeded);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }();
  EXPECT_EQ(code, 0) << "saves reported success";
  LocalFiles reader(folder.string());
  const auto bytes = reader.read(kSave);
  ASSERT_TRUE(bytes);
  const SaveReadResult r = read_save_stream(*bytes);
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(*r.data, before);
}

TEST(KillTest, AFullDiskKeepsTheLastSave) {
  ScratchFolder dir("corv-full");
  const SaveData before = state_of(0, 5);
  ASSERT_TRUE(write_file(LocalFiles(dir.path().string()), kSave, write_save_stream(before)));
  FileSizeLimit full(64);  // every new file stops at 64 bytes
  expect_failing_saves_keep_the_file(dir.path(), before);
}

TEST(KillTest, AFullTmpfsKeepsTheLastSave) {
  ScratchFolder dir("corv-tmpfs");
  if (::geteuid() != 0 || ::mount("corv-test", dir.path().c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "a small tmpfs needs root and a mount namespace that allows it; "
                    "the full disk is tested with a file size limit instead";
  struct Unmount {
    const fs::path& p;
    ~Unmount() { ::umount2(p.c_str(), MNT_DETACH); }
  } unmount{dir.path()};
  const SaveData before = state_of(0, 7);
  ASSERT_TRUE(write_file(LocalFiles(dir.path().string()), kSave, write_save_stream(before)));
  {
    std::ofstream fill(dir.path() / "fill", std::ios::binary);
    const std::string block(4096, 'x');
    while (fill.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
  }
  expect_failing_saves_keep_the_file(dir.path(), before);
}

TEST(KillTest, AReadOnlyFolderKeepsTheLastSave) {
  ScratchFolder dir("corv-ro");
  const SaveData before = state_of(0, 9);
  ASSERT_TRUE(write_file(LocalFiles(dir.path().string()), kSave, write_save_stream(before)));
  const fs::path folder = dir.path();
  bool remounted = false;
  if (::geteuid() == 0) {
    // Permissions do not stop root: a read-only bind mount does.
    remounted = ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                ::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    if (!remounted) GTEST_SKIP() << "running as root without a mount namespace: a read-only folder cannot be made";
  } else {
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  }
  expect_failing_saves_keep_the_file(folder, before);
  if (remounted)
    ::umount2(folder.c_str(), MNT_DETACH);
  else
    fs::permissions(folder, fs::perms::owner_all);
}

}  // namespace
}  // namespace corv::testing
