#pragma once
// A scratch folder of the fuzzing process, for harnesses whose code under test reads files.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace corv::fuzz {

inline const std::string& scratch_folder() {
  static const std::string dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "corv-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
  }();
  return dir;
}

// Writes the input as `name` in the scratch folder and returns the folder.
inline const std::string& write_input(const std::string& name, const std::uint8_t* data, std::size_t size) {
  std::ofstream(scratch_folder() + "/" + name, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return scratch_folder();
}

}  // namespace corv::fuzz
