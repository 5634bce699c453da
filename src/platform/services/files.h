#pragma once
// The app's persistent data folder. Names are plain file names inside it, never paths: any other
// name is refused (false, nothing found, nothing written).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corv {

class Files {
 public:
  virtual ~Files() = default;
  virtual std::string folder() const = 0;
  virtual bool exists(std::string_view name) const = 0;
  virtual std::optional<std::vector<std::uint8_t>> read(std::string_view name) const = 0;
  // Replaces the file atomically: a crash or a full disk never leaves a damaged or empty file.
  // Returns false (and leaves the old file) on failure; `error` says why.
  virtual bool write_atomic(std::string_view name, const std::vector<std::uint8_t>& bytes,
                            std::string* error = nullptr) = 0;
  virtual bool remove(std::string_view name) = 0;
  virtual bool rename(std::string_view from, std::string_view to) = 0;
};

// Files in a folder of the local file system; the folder is created when missing.
class LocalFiles : public Files {
 public:
  explicit LocalFiles(std::string folder);
  std::string folder() const override { return folder_; }
  bool exists(std::string_view name) const override;
  std::optional<std::vector<std::uint8_t>> read(std::string_view name) const override;
  bool write_atomic(std::string_view name, const std::vector<std::uint8_t>& bytes,
                    std::string* error = nullptr) override;
  bool remove(std::string_view name) override;
  bool rename(std::string_view from, std::string_view to) override;

 private:
  std::optional<std::string> path_of(std::string_view name) const;  // nullopt unless a plain file name
  std::string folder_;
};

// The desktop default: $XDG_DATA_HOME/corvanth, else ~/.local/share/corvanth.
std::string default_data_folder();

}  // namespace corv
