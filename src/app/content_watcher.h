#pragma once
// Notices changes in a content folder by its files' names, sizes and modification times (polled: a
// folder of a game holds a few hundred files at most).
#include <cstdint>
#include <filesystem>
#include <string>

namespace corv {

class ContentWatcher {
 public:
  // Files below `ignored` (the data folder, when it lies inside the content folder) are not looked at.
  explicit ContentWatcher(std::string folder, std::string ignored = {});
  // True once after a file was changed, added or removed since the last call (or construction).
  bool changed();

 private:
  std::uint64_t stamp() const;
  std::string folder_;
  std::filesystem::path ignored_;
  std::uint64_t last_;
};

}  // namespace corv
