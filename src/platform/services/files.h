#pragma once
// The app's persistent data folder. Names are plain file names inside it, never paths: any other
// name is refused (false, nothing found, nothing written).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/log.h"
#include "platform/services/file_ops.h"

namespace corv {

class Files {
 public:
  virtual ~Files() = default;
  virtual std::string folder() const = 0;
  virtual bool exists(std::string_view name) const = 0;
  virtual std::optional<std::vector<std::uint8_t>> read(std::string_view name) const = 0;
  // Replaces the file atomically: a crash or a full disk never leaves a damaged or empty file.
  // Returns false (and leaves the old file) on failure; `error` says why.
  virtual bool write_atomic(std::string_view name, const std::vector<std::uint8_t>& bytes, std::string& error) = 0;
  virtual bool remove(std::string_view name) = 0;
  virtual bool rename(std::string_view from, std::string_view to) = 0;
  // Why this game may not change the folder (another game holds it), or "" when it may.
  virtual std::string write_refusal() const { return {}; }
};

// Files in a folder of the local file system; the folder is created when missing. A write is on disk
// when it returns (the new file is synced before it is renamed over the old one, the folder after), so
// a power cut leaves the old file or the new one; the calls go through `ops`. The first LocalFiles
// of a process on a folder holds an advisory lock on it (the file ".lock" inside) for its life; a
// second process on the same folder reads but never writes, removes or renames (the lock belongs to
// the process: destroying one of two LocalFiles of a process on a folder releases it). Writes never
// follow symbolic links: a linked file is replaced by a regular file of the folder, its target is
// left alone, with a warning to `log`. Start-up removes the temporary files of this class's writes
// (`NAME.tmp-PID-N`) that a killed game left; no other file of the folder.
class LocalFiles : public Files {
 public:
  explicit LocalFiles(std::string folder, Log* log = nullptr, FileOps& ops = posix_file_ops());
  ~LocalFiles() override;
  LocalFiles(const LocalFiles&) = delete;
  LocalFiles& operator=(const LocalFiles&) = delete;
  std::string folder() const override { return folder_; }
  bool exists(std::string_view name) const override;
  std::optional<std::vector<std::uint8_t>> read(std::string_view name) const override;
  bool write_atomic(std::string_view name, const std::vector<std::uint8_t>& bytes, std::string& error) override;
  bool remove(std::string_view name) override;
  bool rename(std::string_view from, std::string_view to) override;
  std::string write_refusal() const override { return refusal_; }

  static constexpr const char* kLockName = ".lock";

 private:
  std::optional<std::string> path_of(std::string_view name) const;  // nullopt unless a plain file name
  void lock();
  void remove_stale_temps();
  void sync_folder();
  std::string folder_;
  Log* log_;
  FileOps* ops_;
  int lock_fd_ = -1;
  std::string refusal_;
  unsigned long long temp_counter_ = 0;
  bool told_unsynced_folder_ = false;
};

// The desktop default: $XDG_DATA_HOME/corvanth, else ~/.local/share/corvanth.
std::string default_data_folder();

}  // namespace corv
