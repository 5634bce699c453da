// The script driver's parser on any script text.
#include <string_view>

#include "driver/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  corv::parse_script(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.script");
  return 0;
}
