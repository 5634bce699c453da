/*
 * Detects edits by polling: a folder's files are folded into one number, which is compared with
 * the previous one.
 */
#include "app/content_watcher.h"

#include <filesystem>
#include <functional>

namespace corv {

namespace fs = std::filesystem;

// folder_ is declared before last_, so stamp() can already read it here.
ContentWatcher::ContentWatcher(std::string folder) : folder_(std::move(folder)), last_(stamp()) {}

std::uint64_t ContentWatcher::stamp() const {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    mix(std::hash<std::string>{}(it->path().string()));
    mix(static_cast<std::uint64_t>(it->file_size(ec)));
    mix(static_cast<std::uint64_t>(it->last_write_time(ec).time_since_epoch().count()));
  }
  return h;
}

bool ContentWatcher::changed() {
  const std::uint64_t now = stamp();
  // A change is reported once, as last_ then takes the new stamp.
  if (now == last_) return false;
  last_ = now;
  return true;
}

}  // namespace corv
