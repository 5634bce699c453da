#include "platform/services/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace corv {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTempMark = ".tmp-";

// The temporary file of write `n` of this process to `target`: TARGET.tmp-PID-N.
std::string temp_name(const std::string& target, unsigned long long n) {
  return target + std::string(kTempMark) + std::to_string(::getpid()) + "-" + std::to_string(n);
}

bool all_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether `name` is the name of a temporary file temp_name() makes.
bool is_temp_name(std::string_view name) {
  const std::size_t mark = name.rfind(kTempMark);
  if (mark == std::string_view::npos || mark == 0) return false;
  const std::string_view tail = name.substr(mark + kTempMark.size());
  const std::size_t dash = tail.find('-');
  return dash != std::string_view::npos && all_digits(tail.substr(0, dash)) && all_digits(tail.substr(dash + 1));
}

bool write_all(FileOps& ops, int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ops.write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

LocalFiles::LocalFiles(std::string folder, Log* log, FileOps& ops)
    : folder_(std::move(folder)), log_(log), ops_(&ops) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  lock();
  if (refusal_.empty()) remove_stale_temps();
}

LocalFiles::~LocalFiles() {
  if (lock_fd_ >= 0) ::close(lock_fd_);
}

void LocalFiles::lock() {
  const std::string path = folder_ + "/" + kLockName;
  lock_fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (lock_fd_ < 0) return;  // a read-only folder: writes fail on their own
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  // A lock of the process (fcntl, not flock): a second LocalFiles of the same process shares it.
  if (::fcntl(lock_fd_, F_SETLK, &fl) == 0) return;
  const int e = errno;
  ::close(lock_fd_);
  lock_fd_ = -1;
  if (e == EACCES || e == EAGAIN)
    refusal_ = "another game is using the data folder " + folder_ + "; this one does not save";
}

void LocalFiles::remove_stale_temps() {
  // Left by a game that was killed while saving; with the lock held, no other game writes them.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder_, ec)) {
    const std::string name = entry.path().filename().string();
    if (is_temp_name(name) && entry.is_regular_file(ec)) fs::remove(entry.path(), ec);
  }
}

std::optional<std::string> LocalFiles::path_of(std::string_view name) const {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    return std::nullopt;
  return folder_ + "/" + std::string(name);
}

bool LocalFiles::exists(std::string_view name) const {
  const auto path = path_of(name);
  std::error_code ec;
  return path && fs::is_regular_file(*path, ec);
}

std::optional<std::vector<std::uint8_t>> LocalFiles::read(std::string_view name) const {
  const auto path = path_of(name);
  if (!path) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool LocalFiles::write_atomic(std::string_view name, const std::vector<std::uint8_t>& bytes, std::string& error) {
  const auto path = path_of(name);
  if (!path) {
    error = "not a plain file name: \"" + std::string(name) + "\"";
    return false;
  }
  if (!refusal_.empty()) {
    error = refusal_;
    return false;
  }
  const std::string& target = *path;
  // A name of this write alone, created new (never through a planted file or link), then renamed.
  const std::string temp = temp_name(target, ++temp_counter_);
  bool created = false;
  auto fail = [&](const char* step) {
    error = std::string(step) + " " + temp + ": " + std::strerror(errno);
    if (created) ops_->unlink(temp.c_str());
    return false;
  };
  const int fd = ops_->open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create");
  created = true;
  // On disk before the rename: else a power cut after it may leave the save's name on an empty file.
  const bool written = write_all(*ops_, fd, bytes) && ops_->fsync(fd) == 0;
  const bool closed = ops_->close(fd) == 0;
  if (!written || !closed) return fail("cannot write");
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && log_)
    log_->warning("the file " + target + " is a symbolic link: it is replaced by a regular file, its target is left alone");
  // rename() replaces a link itself, never the file it points to.
  if (ops_->rename(temp.c_str(), target.c_str()) != 0) return fail("cannot rename");
  sync_folder();
  return true;
}

// Puts the folder's entries (the rename) on disk: until then a power cut may bring the old file back.
// The new file is in place either way, so a failure here is a warning, said once, not a failed write.
void LocalFiles::sync_folder() {
  const int fd = ops_->open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  const bool synced = fd >= 0 && ops_->fsync(fd) == 0;
  const int e = errno;
  if (fd >= 0) ops_->close(fd);
  if (synced || told_unsynced_folder_) return;
  told_unsynced_folder_ = true;
  if (log_)
    log_->warning("cannot sync the data folder " + folder_ + " (" + std::strerror(e) +
                  "): a power cut may undo the last saves");
}

bool LocalFiles::remove(std::string_view name) {
  if (!refusal_.empty()) return false;
  const auto path = path_of(name);
  std::error_code ec;
  return path && fs::remove(*path, ec);
}

bool LocalFiles::rename(std::string_view from, std::string_view to) {
  const auto a = path_of(from), b = path_of(to);
  if (!a || !b || !refusal_.empty()) return false;
  std::error_code ec;
  fs::rename(*a, *b, ec);
  return !ec;
}

std::string default_data_folder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/corvanth";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/corvanth";
  return ".corvanth";
}

}  // namespace corv
