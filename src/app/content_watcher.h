#pragma once
// Notices changes in a content folder by its files' names, sizes and modification times (polled: a
// folder of a game holds a few hundred files at most).
#include <cstdint>
#include <string>

namespace corv {

class ContentWatcher {
 public:
  explicit ContentWatcher(std::string folder);
  // True once after a file was changed, added or removed since the last call (or construction).
  bool changed();

 private:
  std::uint64_t stamp() const;
  std::string folder_;
  std::uint64_t last_;
};

}  // namespace corv
