#pragma once
// Writes a file of the data folder without asking why a write failed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corv::testing {

template <class F>
bool write_file(F&& files, std::string_view name, const std::vector<std::uint8_t>& bytes) {
  std::string error;
  return files.write_atomic(name, bytes, error);
}

}  // namespace corv::testing
