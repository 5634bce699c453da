#pragma once
// The starter game (`corvanth --new`) written into a folder with edits made to its files, for tests
// of `--check` on one mistake at a time. An '@' in an edit marks the place a report must name.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/starter_game.h"
#include "binary_run.h"

namespace corv::testing {

struct Edit {
  std::string file;  // content-relative
  std::string from;  // "" : a new file
  std::string to;
};

// Writes the starter game into `dir` with the edits made (in order; each replaces the first match);
// returns "file:line:column" of the '@'.
inline std::string write_edited_starter(const std::filesystem::path& dir, std::vector<Edit> edits) {
  std::string error;
  if (!write_starter_game(dir.string(), error)) throw std::runtime_error(error);
  std::string place;
  for (Edit& e : edits) {
    const std::filesystem::path path = dir / e.file;
    std::string text = e.from.empty() ? std::string() : read_text(path);
    const auto at = e.from.empty() ? 0 : text.find(e.from);
    if (at == std::string::npos) throw std::runtime_error("no \"" + e.from + "\" in " + e.file);
    if (const auto mark = e.to.find('@'); mark != std::string::npos) {
      e.to.erase(mark, 1);
      const std::string before = text.substr(0, at) + e.to.substr(0, mark);
      const auto newline = before.rfind('\n');
      place = e.file + ":" + std::to_string(std::count(before.begin(), before.end(), '\n') + 1) + ":" +
              std::to_string(before.size() - (newline == std::string::npos ? 0 : newline + 1) + 1);
    }
    text.replace(at, e.from.size(), e.to);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  return place;
}

}  // namespace corv::testing
