#include "platform/base/read_file.h"

#include <fstream>
#include <sstream>

namespace corv {

std::optional<std::string> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  std::string bytes;
  if (const std::streamoff size = in.tellg(); size >= 0) {
    bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(bytes.data(), size);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
    // A file that grew while it was read is read on to its end.
    if (in.eof()) return bytes;
    in.clear();
  } else {
    in.clear();
    in.seekg(0);
  }
  std::ostringstream rest;
  rest << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return bytes + rest.str();
}

}  // namespace corv
