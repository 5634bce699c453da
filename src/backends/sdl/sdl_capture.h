#pragma once
// Screen captures on the graphics device: after the game is drawn, a requested capture copies the canvas
// part of the frame into a texture of its own, unless the picture it holds is already the one drawn
// (a room asks for a capture every frame and mostly stands still). Saving reads it back once.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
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

  // Renderer side, once the game is drawn: `frame` is the render target (nullptr: the window itself) and
  // `picture` a fingerprint of what was drawn (nullopt: a picture that cannot be told from another, such
  // as one that draws the capture). A waiting capture that holds the same picture ends without a copy.
  void game_drawn(SDL_Texture* frame, const SDL_Rect& canvas, std::optional<std::uint64_t> picture);
  bool waiting() const { return waiting_; }
  // True when the texture holds the picture of fingerprint `picture`.
  bool holds(std::uint64_t picture) const { return texture_ && picture_ == picture; }
  // Renderer side: after the frame is shown; runs the callbacks of captures that ended.
  void frame_presented();
  SDL_Texture* texture() const { return texture_; }
  int captures() const { return captures_; }
  // Captures that copied pixels (the others found their picture unchanged).
  int copies() const { return copies_; }

 private:
  bool make_texture(int access, int width, int height);
  bool copy(SDL_Texture* frame, const SDL_Rect& canvas);

  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  int access_ = 0;  // the texture's: a render target, or streaming when filled from the window
  int width_ = 0, height_ = 0;
  std::optional<std::uint64_t> picture_;  // of the texture's pixels
  bool waiting_ = false;
  int captures_ = 0, copies_ = 0;
  std::vector<std::function<void()>> pending_, ended_;
};

// Writes the pixels of a target texture (nullptr: the window) as a PNG. Leaves `restore` as the render target.
bool save_texture_png(SDL_Renderer* renderer, SDL_Texture* texture, SDL_Texture* restore, const std::string& path,
                      std::string& error);

}  // namespace corv
