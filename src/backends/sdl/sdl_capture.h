#pragma once
// Screen captures on the graphics device: after the game is drawn, a requested capture copies the canvas
// part of the frame into a texture of its own. Saving reads it back once.
#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/services/screen_capture.h"

namespace corv {

class SdlCapture : public ScreenCapture {
 public:
  explicit SdlCapture(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SdlCapture() override;
  SdlCapture(const SdlCapture&) = delete;
  SdlCapture& operator=(const SdlCapture&) = delete;

  void request(std::function<void()> done = {}) override;
  bool ended() const override { return !waiting_; }
  bool available() const override { return texture_ != nullptr; }
  int width() const override { return texture_ ? width_ : 0; }
  int height() const override { return texture_ ? height_ : 0; }
  bool save_png(const std::string& path, std::string& error) override;

  // Renderer side: called with the frame target (set as the render target) once the game is drawn.
  void game_drawn(SDL_Texture* frame, const SDL_Rect& canvas);
  // Renderer side: after the frame is shown; runs the callbacks of captures that ended.
  void frame_presented();
  SDL_Texture* texture() const { return texture_; }
  int captures() const { return captures_; }

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0, height_ = 0;
  bool waiting_ = false;
  int captures_ = 0;
  std::vector<std::function<void()>> pending_, ended_;
};

// Writes the pixels of a target texture as a PNG. Leaves `restore` as the render target.
bool save_texture_png(SDL_Renderer* renderer, SDL_Texture* texture, SDL_Texture* restore, const std::string& path,
                      std::string& error);

}  // namespace corv
