// One save of a mid-game state (stream + durable file replace) beside the floors of the file calls
// alone, with and without syncs, and one start-up load (file + stream).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/save_stream.h"
#include "mid_game_state.h"
#include "platform/services/files.h"

namespace {

using corv::SaveData;
using corv::testing::mid_game_state;

// A scratch data folder, removed when the process ends.
class ScratchFolder {
 public:
  // mkdtemp writes the created name over the six X's in place, so the pattern has to be a mutable
  // string; afterwards it holds the real path.
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "corv_save_bench_XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a scratch folder");
    path_ = pattern;
  }
  ~ScratchFolder() {
    // With an error_code a failed removal is ignored; the throwing overload would end the process,
    // since destructors are noexcept.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const ScratchFolder& scratch() {
  // Built at the first call and destroyed at normal exit, so a run filtered to the pure stream
  // benchmarks makes no folder at all.
  static ScratchFolder folder;
  return folder;
}

constexpr const char* kFileName = "Corvanth.txt";

void BM_SaveMidGame(benchmark::State& state) {
  corv::LocalFiles files(scratch().path());
  const SaveData data = mid_game_state();
  std::string error;
  for (auto _ : state) {
    // The stream is built inside the loop, so the measured time covers serialising as well as
    // replacing the file.
    const std::vector<std::uint8_t> bytes = corv::write_save_stream(data);
    if (!files.write_atomic(kFileName, bytes, error)) state.SkipWithError(error.c_str());
  }
}
BENCHMARK(BM_SaveMidGame);

// The floor of a save that is not synced: the same bytes with a bare open, write, close and rename.
void BM_SaveBareFileOps(benchmark::State& state) {
  // Serialised once, outside the loop, so that only the file calls are timed.
  const std::vector<std::uint8_t> bytes = corv::write_save_stream(mid_game_state());
  const std::string target = scratch().path() + "/bare.txt", temp = target + ".tmp";
  for (auto _ : state) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // A short write counts as a failure too, and the descriptor is closed below whether or not the
    // write succeeded.
    const bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    if (fd >= 0) ::close(fd);
    // Both names lie in one folder, so the rename stays on one file system and replaces the target
    // in a single step.
    if (!ok || std::rename(temp.c_str(), target.c_str()) != 0) state.SkipWithError("bare write failed");
  }
}
BENCHMARK(BM_SaveBareFileOps);

// The floor of a durable save: the same bytes written and synced, renamed, and the folder synced
// (held open throughout).
void BM_SaveDurableFileOps(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = corv::write_save_stream(mid_game_state());
  const std::string target = scratch().path() + "/durable.txt", temp = target + ".tmp";
  const int folder = ::open(scratch().path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (auto _ : state) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
              ::fsync(fd) == 0;
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), target.c_str()) != 0 || ::fsync(folder) != 0) {
      state.SkipWithError("durable write failed");
      break;
    }
  }
  if (folder >= 0) ::close(folder);
}
BENCHMARK(BM_SaveDurableFileOps);

void BM_SaveStreamWrite(benchmark::State& state) {
  const SaveData data = mid_game_state();
  for (auto _ : state) benchmark::DoNotOptimize(corv::write_save_stream(data));
}
BENCHMARK(BM_SaveStreamWrite);

void BM_SaveLoadAtStartUp(benchmark::State& state) {
  corv::LocalFiles files(scratch().path());
  std::string error;
  // Writes its own file first, so the benchmark also works when a filter leaves BM_SaveMidGame
  // out.
  if (!files.write_atomic(kFileName, corv::write_save_stream(mid_game_state()), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    auto bytes = files.read(kFileName);
    if (!bytes) {
      state.SkipWithError("read failed");
      break;
    }
    corv::SaveReadResult r = corv::read_save_stream(*bytes);
    if (!r) state.SkipWithError(r.error.c_str());
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_SaveLoadAtStartUp);

void BM_SaveStreamRead(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = corv::write_save_stream(mid_game_state());
  for (auto _ : state) benchmark::DoNotOptimize(corv::read_save_stream(bytes));
}
BENCHMARK(BM_SaveStreamRead);

}  // namespace
