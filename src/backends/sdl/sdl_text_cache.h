#pragma once
// Fonts by file and pixel size, and textures of rendered strings (white, tinted when drawn).
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "platform/base/log.h"
#include "platform/services/draw_list.h"

namespace corv {

inline constexpr const char* default_font_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class SdlTextCache {
 public:
  SdlTextCache(SDL_Renderer* renderer, Log& log) : renderer_(renderer), log_(log) {}
  ~SdlTextCache();
  SdlTextCache(const SdlTextCache&) = delete;
  SdlTextCache& operator=(const SdlTextCache&) = delete;

  struct Text {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };
  // The string rendered at `pixel_size` with lines wrapped at `wrap_pixels` (0: only at line breaks).
  // An empty font path, or a font that cannot be opened, uses the default font.
  Text get(const std::string& font_path, int pixel_size, const std::string& text, int wrap_pixels,
           TextAlign align, std::uint64_t frame);
  void sweep(std::uint64_t frame, std::uint64_t frames);
  std::size_t size() const { return texts_.size(); }

 private:
  TTF_Font* font(const std::string& path, int pixel_size);
  struct Entry {
    Text text;
    std::uint64_t last_used;
  };
  SDL_Renderer* renderer_;
  Log& log_;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  std::map<std::tuple<std::string, int, std::string, int, int>, Entry> texts_;
  std::set<std::string> failed_;
};

}  // namespace corv
