#pragma once
// The pointer cursor: the system's arrow, a colour cursor made from a content image (with its hot spot),
// or the same image drawn by the game itself over each frame (software mode).
#include <SDL.h>

#include <map>
#include <string>

#include "platform/base/log.h"
#include "platform/base/math.h"

namespace corv {

class SdlCursor {
 public:
  SdlCursor(SDL_Renderer* renderer, std::string content_dir, Log& log);
  ~SdlCursor();
  SdlCursor(const SdlCursor&) = delete;
  SdlCursor& operator=(const SdlCursor&) = delete;

  // `image` is content-relative; empty for the system's arrow.
  void set(const std::string& image, Vec2 hot_spot, bool software);
  // In software mode, draws the image at the mouse position on the current render target.
  void draw_software();
  const std::string& image() const { return image_; }
  bool software() const { return software_; }

 private:
  SDL_Surface* surface(const std::string& image);

  SDL_Renderer* renderer_;
  std::string content_dir_;
  Log& log_;
  std::map<std::string, SDL_Surface*> surfaces_;  // nullptr: could not be loaded (logged once)
  std::map<std::string, SDL_Cursor*> cursors_;    // by image and hot spot
  SDL_Texture* software_texture_ = nullptr;
  std::string image_;
  Vec2 hot_{};
  bool software_ = false;
};

}  // namespace corv
