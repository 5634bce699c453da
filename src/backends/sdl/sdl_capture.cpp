/*
 * Copies the drawn canvas into a texture on request and writes textures out as PNG. A request
 * waits for the next game_drawn(), which makes the copy and queues the callbacks;
 * frame_presented() then runs them once the frame is on screen.
 */
#include "backends/sdl/sdl_capture.h"

#include <SDL_image.h>

namespace corv {

SdlCapture::~SdlCapture() {
  if (texture_) SDL_DestroyTexture(texture_);
}

void SdlCapture::request(std::function<void()> done) {
  // Requests made before the next copy share it, and each callback given still runs. An earlier
  // picture stays available meanwhile.
  waiting_ = true;
  if (done) pending_.push_back(std::move(done));
}

void SdlCapture::game_drawn(SDL_Texture* frame, const SDL_Rect& canvas) {
  if (!waiting_ || canvas.w <= 0 || canvas.h <= 0) return;
  if (!texture_ || width_ != canvas.w || height_ != canvas.h) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, canvas.w, canvas.h);
    if (!texture_) return;  // stays waiting; tried again next frame
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    width_ = canvas.w;
    height_ = canvas.h;
  }
  SDL_SetRenderTarget(renderer_, texture_);
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Blending is off for the copy so that pixels and alpha arrive unchanged, then on again for
  // later drawing of the frame. The frame also becomes the target again, as the caller had it.
  SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer_, frame, &canvas, nullptr);
  SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_BLEND);
  SDL_SetRenderTarget(renderer_, frame);
  waiting_ = false;
  ++captures_;
  for (auto& f : pending_) ended_.push_back(std::move(f));
  pending_.clear();
}

void SdlCapture::frame_presented() {
  std::vector<std::function<void()>> done;
  // The queue is emptied before the first callback runs, so none runs twice if a callback leads
  // back here.
  done.swap(ended_);
  for (auto& f : done) f();
}

bool SdlCapture::save_png(const std::string& path, std::string& error) {
  if (!texture_) {
    error = "no capture has been taken";
    return false;
  }
  return save_texture_png(renderer_, texture_, SDL_GetRenderTarget(renderer_), path, error);
}

bool save_texture_png(SDL_Renderer* renderer, SDL_Texture* texture, SDL_Texture* restore, const std::string& path,
                      std::string& error) {
  int w = 0, h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = SDL_GetError();
    return false;
  }
  // SDL reads pixels from the current target, so the texture is bound briefly and restore is set
  // again before any result is checked.
  SDL_SetRenderTarget(renderer, texture);
  const int read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch);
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
