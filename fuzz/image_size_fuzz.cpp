// The image size readers on any bytes: the downloaded-image header reader, and the content's sprite
// reader for PNG and SVG files.
#include "backends/curl/curl_http.h"
#include "fuzz_folder.h"
#include "platform/content/assets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int w = 0, h = 0;
  corv::image_dimensions(std::string(reinterpret_cast<const char*>(data), size), w, h);
  const std::string& dir = corv::fuzz::write_input("a.png", data, size);
  corv::fuzz::write_input("a.svg", data, size);
  corv::AssetLibrary assets(dir);  // fresh: sizes are cached per library
  std::string error;
  for (const char* name : {"a.png", "a.svg"}) {
    const auto sprite = assets.sprite(name, error);
    if (sprite && (sprite->pixel_width <= 0 || sprite->pixel_height <= 0)) std::abort();
  }
  return 0;
}
