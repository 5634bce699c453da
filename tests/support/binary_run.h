#pragma once
// Running the built `corvanth` binary from tests: a scratch folder, the command, its output.
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace corv::testing {

struct RunResult {
  int code = -1;
  std::string out, err;
};

inline std::string shell_quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline std::string read_text(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Where scratch folders go: $TMPDIR when set, else a RAM file system when there is one (every save
// syncs the data folder, and a disk's syncs would slow each test that plays), else /tmp.
inline const std::filesystem::path& scratch_root() {
  static const std::filesystem::path root = [] {
    struct statfs ram {};
    const char* tmpdir = std::getenv("TMPDIR");
    if ((!tmpdir || !*tmpdir) && ::statfs("/dev/shm", &ram) == 0 && ram.f_type == TMPFS_MAGIC &&
        ::access("/dev/shm", W_OK) == 0)
      return std::filesystem::path("/dev/shm");
    return std::filesystem::temp_directory_path();
  }();
  return root;
}

// A fresh folder, removed with everything in it at the end of the test.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix = "corv-test") {
    std::string pattern = (scratch_root() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Runs the binary with `args`; `prefix` goes before it (`env NAME=value ...` or a wrapper such as
// xvfb-run), and in a cross build the emulator that runs it (CORV_BINARY_EMULATOR, e.g. qemu-aarch64).
// Output is captured through files in `scratch`; standard input is empty.
inline RunResult run_corvanth(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                              const std::string& prefix = "") {
  std::string cmd = prefix + " " + CORV_BINARY_EMULATOR + " " + shell_quote(CORV_BINARY);
  for (const auto& a : args) cmd += " " + shell_quote(a);
  cmd += " >" + shell_quote((scratch / "out").string()) + " 2>" + shell_quote((scratch / "err").string()) +
         " </dev/null";
  const int status = std::system(cmd.c_str());
  RunResult r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = read_text(scratch / "out");
  r.err = read_text(scratch / "err");
  return r;
}

}  // namespace corv::testing
