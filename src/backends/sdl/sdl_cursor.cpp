/*
 * Shows the game's pointer image either as a system cursor or as a texture drawn by the renderer.
 * set() switches between the two and falls back to the default cursor when there is no usable
 * image; draw_software() has to be called in each frame for the drawn kind. Loaded surfaces and
 * system cursors are cached until destruction.
 */
#include "backends/sdl/sdl_cursor.h"

#include <SDL_image.h>

#include <cmath>

namespace corv {

SdlCursor::SdlCursor(SDL_Renderer* renderer, std::string content_dir, Log& log)
    : renderer_(renderer), content_dir_(std::move(content_dir)), log_(log) {}

SdlCursor::~SdlCursor() {
  // The default cursor is made current first, so that none of the cursors freed below is still in
  // use.
  SDL_SetCursor(SDL_GetDefaultCursor());
  if (software_texture_) SDL_DestroyTexture(software_texture_);
  for (auto& [key, c] : cursors_) SDL_FreeCursor(c);
  for (auto& [key, s] : surfaces_)
    if (s) SDL_FreeSurface(s);
}

SDL_Surface* SdlCursor::surface(const std::string& image) {
  auto it = surfaces_.find(image);
  if (it != surfaces_.end()) return it->second;
  SDL_Surface* s = IMG_Load((content_dir_ + "/" + image).c_str());
  if (!s) log_.error("cursor image " + image + " cannot be loaded: " + IMG_GetError());
  // A failed load is stored as null too, so the error is logged once per image.
  surfaces_[image] = s;
  return s;
}

void SdlCursor::set(const std::string& image, Vec2 hot_spot, bool software) {
  if (image == image_ && hot_spot == hot_ && software == software_) return;
  image_ = image;
  hot_ = hot_spot;
  software_ = software;
  if (software_texture_) {
    SDL_DestroyTexture(software_texture_);
    software_texture_ = nullptr;
  }
  SDL_Surface* s = image.empty() ? nullptr : surface(image);
  if (!s) {
    SDL_ShowCursor(SDL_ENABLE);
    SDL_SetCursor(SDL_GetDefaultCursor());
    return;
  }
  if (software) {
    software_texture_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  const int hx = static_cast<int>(std::lround(hot_spot.x)), hy = static_cast<int>(std::lround(hot_spot.y));
  // The hot spot is part of a system cursor, so one image can need several: "a.png" at 3,4 is kept
  // as "a.png@3,4".
  const std::string key = image + "@" + std::to_string(hx) + "," + std::to_string(hy);
  SDL_Cursor*& cursor = cursors_[key];
  if (!cursor) cursor = SDL_CreateColorCursor(s, hx, hy);
  SDL_ShowCursor(SDL_ENABLE);
  if (cursor) SDL_SetCursor(cursor);
}

void SdlCursor::draw_software() {
  if (!software_ || !software_texture_) return;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetMouseState(&x, &y);
  // Mouse positions are in window points; on a high-DPI screen the renderer draws in more pixels.
  int window_w = 0, window_h = 0, out_w = 0, out_h = 0;
  if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) SDL_GetWindowSize(window, &window_w, &window_h);
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  if (window_w > 0 && window_h > 0) {
    // Multiplying first keeps the integer scaling exact enough: 300 in a 1280 wide window with
    // 1920 pixels gives 450, while 1920 / 1280 alone would round down to 1.
    x = x * out_w / window_w;
    y = y * out_h / window_h;
  }
  SDL_QueryTexture(software_texture_, nullptr, nullptr, &w, &h);
  const SDL_Rect dst{x - static_cast<int>(hot_.x), y - static_cast<int>(hot_.y), w, h};
  SDL_RenderCopy(renderer_, software_texture_, nullptr, &dst);
}

}  // namespace corv
