// Preloaded (LD_PRELOAD) into a program whose start-up is measured: at the first SDL_RenderPresent of a
// frame that is not all black, writes the CLOCK_MONOTONIC time in nanoseconds to the file named by
// CORV_FIRST_PRESENT_FILE. The time is taken on entry, before the frame is read back. With
// CORV_FIRST_PRESENT_BMP, that frame is also saved there, to see what was measured.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

bool reported = false;

long long monotonic_ns() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

bool shows_something(SDL_Renderer* renderer) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  std::vector<Uint32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0) return false;
  bool lit = false;
  for (Uint32 p : pixels)
    if ((p & 0xFFFFFFu) != 0) {
      lit = true;
      break;
    }
  if (const char* bmp = std::getenv("CORV_FIRST_PRESENT_BMP"); lit && bmp) {
    if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888)) {
      SDL_SaveBMP(s, bmp);
      SDL_FreeSurface(s);
    }
  }
  return lit;
}

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Present = void (*)(SDL_Renderer*);
  static const auto real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  if (!reported) {
    const long long now = monotonic_ns();
    if (shows_something(renderer)) {
      reported = true;
      if (const char* path = std::getenv("CORV_FIRST_PRESENT_FILE")) {
        if (FILE* f = std::fopen(path, "w")) {
          std::fprintf(f, "%lld\n", now);
          std::fclose(f);
        }
      }
    }
  }
  real(renderer);
}
