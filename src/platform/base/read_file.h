#pragma once
// A whole file read in one go.
#include <optional>
#include <string>

namespace corv {

// The bytes of the file at `path`, or nothing when it cannot be opened or read.
std::optional<std::string> read_file(const std::string& path);

}  // namespace corv
