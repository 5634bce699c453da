/*
 * Keeps a copy of the drawn canvas in a texture and tells the requesters once the frame has been
 * shown. A request waits until game_drawn copies the canvas or finds the same picture already
 * held; its callback then moves to a second list, which frame_presented runs. Saving goes through
 * a target texture, the kind whose pixels can be read back.
 */
#include "backends/sdl/sdl_capture.h"

#include <SDL_image.h>

namespace corv {

SdlCapture::~SdlCapture() {
  if (texture_) SDL_DestroyTexture(texture_);
}

// Requests made before the same frame share one capture, and each callback given still runs.
void SdlCapture::request(std::function<void()> done) {
  waiting_ = true;
  if (done) pending_.push_back(std::move(done));
}

bool SdlCapture::make_texture(int access, int width, int height) {
  if (texture_ && access_ == access && width_ == width && height_ == height) return true;
  if (texture_) SDL_DestroyTexture(texture_);
  // The new texture has no picture yet, so the old fingerprint must not vouch for it. If creation
  // fails, the texture is null and the capture reports itself unavailable.
  picture_.reset();
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, access, width, height);
  if (!texture_) return false;
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  access_ = access;
  width_ = width;
  height_ = height;
  return true;
}

bool SdlCapture::copy(SDL_Texture* frame, const SDL_Rect& canvas) {
  if (!frame) {
    // Drawn straight into the window (the software renderer): its pixels are read into the texture.
    if (!make_texture(SDL_TEXTUREACCESS_STREAMING, canvas.w, canvas.h)) return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return false;
    const int read = SDL_RenderReadPixels(renderer_, &canvas, SDL_PIXELFORMAT_ARGB8888, pixels, pitch);
    SDL_UnlockTexture(texture_);
    return read == 0;
  }
  if (!make_texture(SDL_TEXTUREACCESS_TARGET, canvas.w, canvas.h)) return false;
  SDL_SetRenderTarget(renderer_, texture_);
  // A clip rectangle left from drawing the game would cut off part of the copy.
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Without blending, the pixels replace the old ones, alpha included. Blended, an earlier capture
  // would show through translucent parts.
  SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer_, frame, &canvas, nullptr);
  SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_BLEND);
  SDL_SetRenderTarget(renderer_, frame);
  return true;
}

void SdlCapture::game_drawn(SDL_Texture* frame, const SDL_Rect& canvas, std::optional<std::uint64_t> picture) {
  if (!waiting_ || canvas.w <= 0 || canvas.h <= 0) return;
  // A frame without a fingerprint is copied each time. Three captures of one unchanged
  // fingerprinted picture, a frame apart, count as 3 captures and 1 copy.
  if (!picture || picture != picture_ || !texture_) {
    // Cleared before copying, since a failed copy may already have changed the texture.
    picture_.reset();
    if (!copy(frame, canvas)) return;  // stays waiting; tried again next frame
    picture_ = picture;
    ++copies_;
  }
  waiting_ = false;
  ++captures_;
  for (auto& f : pending_) ended_.push_back(std::move(f));
  pending_.clear();
}

void SdlCapture::frame_presented() {
  std::vector<std::function<void()>> done;
  // The list is emptied before the calls, so a callback can use this object again without changing
  // the list being walked. A request it makes waits for a later game_drawn.
  done.swap(ended_);
  for (auto& f : done) f();
}

bool SdlCapture::save_png(const std::string& path, std::string& error) {
  if (!texture_) {
    error = "no capture has been taken";
    return false;
  }
  SDL_Texture* restore = SDL_GetRenderTarget(renderer_);
  if (access_ == SDL_TEXTUREACCESS_TARGET) return save_texture_png(renderer_, texture_, restore, path, error);
  // A streaming texture cannot be read back: it is drawn into a target first.
  SDL_Texture* copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
  if (!copy) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetRenderTarget(renderer_, copy);
  // Copies colour and alpha unchanged instead of blending them over the new target's undefined
  // contents.
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  const bool ok = save_texture_png(renderer_, copy, restore, path, error);
  SDL_DestroyTexture(copy);
  return ok;
}

bool save_texture_png(SDL_Renderer* renderer, SDL_Texture* texture, SDL_Texture* restore, const std::string& path,
                      std::string& error) {
  int w = 0, h = 0;
  if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  else SDL_GetRendererOutputSize(renderer, &w, &h);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = SDL_GetError();
    return false;
  }
  // If the target cannot be selected, nothing is read, as the pixels would come from the wrong
  // place.
  const int read = SDL_SetRenderTarget(renderer, texture) == 0
                       ? SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch)
                       : -1;
  SDL_SetRenderTarget(renderer, restore);
  bool ok = read == 0;
  if (!ok) error = SDL_GetError();
  if (ok && IMG_SavePNG(surface, path.c_str()) != 0) {
    ok = false;
    error = IMG_GetError();
  }
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace corv
