#include "backends/sdl/sdl_image_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace corv {

namespace {

// Image files SDL_image reads, by their first bytes. Other bytes are refused without asking SDL, whose
// error text would otherwise live in a per-thread buffer that SDL never frees on foreign threads.
bool known_image_signature(const std::string& b) {
  auto starts = [&](const char* sig, std::size_t n) { return b.size() >= n && b.compare(0, n, sig, n) == 0; };
  return starts("\x89PNG\r\n\x1a\n", 8) || starts("\xff\xd8\xff", 3) || starts("GIF8", 4) || starts("BM", 2) ||
         (starts("RIFF", 4) && b.size() >= 12 && b.compare(8, 4, "WEBP") == 0);
}

}  // namespace

bool decode_image_sdl(const std::string& bytes, Image& out, std::string& error) {
  if (!known_image_signature(bytes)) {
    error = "not a PNG, JPEG, GIF, BMP or WebP image";
    return false;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    error = SDL_GetError();
    return false;
  }
  SDL_Surface* loaded = IMG_Load_RW(rw, 1);
  if (!loaded) {
    error = IMG_GetError();
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    error = SDL_GetError();
    return false;
  }
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) * 4,
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

}  // namespace corv
