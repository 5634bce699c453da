/*
 * Finds the built-in content by listing candidate folders in order of preference and returning the
 * first that holds a regular file scene.json.
 */
#include "app/content_location.h"

#include <filesystem>
#include <vector>

namespace corv {

namespace fs = std::filesystem;

std::string builtin_content_dir() {
  std::vector<fs::path> candidates;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    candidates.push_back(exe.parent_path() / "scene");
    // An executable at /opt/x/bin/corvanth gives /opt/x/share/corvanth/scene.
    candidates.push_back(exe.parent_path().parent_path() / "share" / "corvanth" / "scene");
  }
#ifdef CORV_SOURCE_CONTENT
  candidates.push_back(CORV_SOURCE_CONTENT);
#endif
  for (const auto& c : candidates)
    if (fs::is_regular_file(c / "scene.json", ec)) return c.string();
  return {};
}

}  // namespace corv
