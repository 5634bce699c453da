#include "platform/services/files.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace corv {

namespace fs = std::filesystem;

LocalFiles::LocalFiles(std::string folder) : folder_(std::move(folder)) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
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

bool LocalFiles::write_atomic(std::string_view name, const std::vector<std::uint8_t>& bytes,
                              std::string* error) {
  const auto path = path_of(name);
  if (!path) {
    if (error) *error = "not a plain file name: \"" + std::string(name) + "\"";
    return false;
  }
  const std::string& target = *path;
  const std::string temp = target + ".tmp";
  auto fail = [&](const char* step) {
    if (error) *error = std::string(step) + " " + temp + ": " + std::strerror(errno);
    std::remove(temp.c_str());
    return false;
  };
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return fail("cannot create");
  const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const bool flushed = std::fflush(f) == 0;
  // No fsync: the game saves after nearly every tap, and the rename alone keeps a crash of the game
  // from ever leaving a half-written file.
  const bool closed = std::fclose(f) == 0;
  if (!written || !flushed || !closed) return fail("cannot write");
  if (std::rename(temp.c_str(), target.c_str()) != 0) return fail("cannot rename");
  return true;
}

bool LocalFiles::remove(std::string_view name) {
  const auto path = path_of(name);
  std::error_code ec;
  return path && fs::remove(*path, ec);
}

bool LocalFiles::rename(std::string_view from, std::string_view to) {
  const auto a = path_of(from), b = path_of(to);
  if (!a || !b) return false;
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
