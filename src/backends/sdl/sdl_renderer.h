#pragma once
// Draws the draw list with SDL_Renderer, letterboxed onto the reference canvas, then shows it. Overlays
// are drawn above the game. The software renderer draws straight into the window (a capture reads the
// canvas back from it); an accelerated one draws into a frame texture that captures copy from.
#include <SDL.h>

#include <map>
#include <unordered_map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/sdl_capture.h"
#include "backends/sdl/sdl_cursor.h"
#include "backends/sdl/sdl_image_cache.h"
#include "backends/sdl/sdl_text_cache.h"
#include "platform/base/log.h"
#include "platform/services/overlay.h"
#include "platform/services/renderer.h"

namespace corv {

class SdlRenderer : public Renderer {
 public:
  // `content_dir` is where the draw list's image paths are resolved.
  SdlRenderer(SDL_Renderer* renderer, std::string content_dir, Log& log);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Drawable pixels (high-DPI aware).
  Vec2 window_size() const override;
  void present(const DrawList& list, const CanvasScaler& scaler) override;
  // Skips the frame when the game, the overlays, the window size and the pictures the names stand for
  // are what the window shows (never while drawing plainly or with a software cursor).
  bool present_if_changed(const DrawList& list, const CanvasScaler& scaler) override;
  // The window's pixels may be gone (exposed, resized, restored): the next frame is drawn.
  void window_damaged() { shown_.reset(); }
  // Frames drawn and shown (skipped frames not counted).
  std::uint64_t draws() const { return draws_; }
  void set_cursor(const SpriteRef* image, Vec2 hot_spot, bool force_software) override;
  void add_image(const std::string& name, std::shared_ptr<const Image> image) override;
  // SVG sprites are rasterised on a thread of their own, at the size the current window draws them.
  void prepare(const std::vector<DrawItem>& items) override;
  const SdlCursor& cursor() const { return cursor_; }

  // Overlays are drawn in the order added (the last on top); the caller keeps them alive.
  void add_overlay(Overlay* overlay) { overlays_.push_back(overlay); }
  void remove_overlay(Overlay* overlay);
  const std::vector<Overlay*>& overlays() const { return overlays_; }
  // The scaler of the last frame (used to map the pointer for overlays).
  const CanvasScaler& last_scaler() const { return scaler_; }

  SdlCapture& capture() { return capture_; }
  // The last frame, bars and overlays included.
  bool save_screenshot(const std::string& path, std::string& error);
  std::uint64_t frames() const { return frame_; }
  SdlImageCache& images() { return images_; }
  // True while frames are drawn into a texture of their own before they are shown.
  bool uses_frame_texture() const { return !draws_to_window(); }
  // Draws without shortcuts: through a frame texture, every sprite blended, every capture copied. The
  // pictures drawn so are the reference the shortcuts must match pixel for pixel.
  void set_plain_drawing(bool plain) { plain_ = plain; }
  SdlTextCache& texts() { return texts_; }

 private:
  struct ScreenMap;
  bool ensure_target(int w, int h);
  bool draws_to_window() const { return !plain_ && software_ && !cursor_.software(); }
  // What the capture of this frame would hold; nullopt when the frame draws the capture itself.
  std::optional<std::uint64_t> picture_of(const DrawList& list) const;
  // What the window would show for this list, overlays included; nullopt when it cannot be told.
  std::optional<std::uint64_t> window_picture_of(const DrawList& list, const CanvasScaler& scaler);
  void draw_items(const DrawItems& items, const ScreenMap& map);
  void draw_item(const DrawItem& item, const ScreenMap& map);
  void set_clip(const SDL_Rect* clip);
  SDL_Texture* runtime_texture(const std::string& name);
  // What a draw item's image or font name stands for, worked out once per name.
  struct NamedFile {
    enum class Kind { content, svg, runtime, capture } kind = Kind::content;
    std::string full_path;  // content and svg: in the content folder
  };
  const NamedFile& named_file(const InternedName& name);

  SDL_Renderer* renderer_;
  bool software_ = false;
  bool plain_ = false;
  std::string content_dir_;
  Log& log_;
  SdlImageCache images_;
  SdlTextCache texts_;
  SdlCapture capture_;
  SdlCursor cursor_;
  SDL_Texture* target_ = nullptr;
  SDL_Texture* white_ = nullptr;
  int target_w_ = 0, target_h_ = 0;
  SDL_Rect canvas_{};
  SDL_Rect current_clip_{};
  bool clip_set_ = false;
  CanvasScaler scaler_;
  std::vector<Overlay*> overlays_;
  struct RuntimeImage {
    std::shared_ptr<const Image> image;
    SDL_Texture* texture = nullptr;  // made when first drawn
  };
  std::map<std::string, RuntimeImage> runtime_images_;
  std::unordered_map<InternedName, NamedFile> named_files_;
  std::uint64_t runtime_images_added_ = 0;
  bool drew_capture_ = false;  // this frame drew the capture texture
  DrawItems overlay_items_;
  DrawList overlay_list_;  // the overlays' items, for the window's fingerprint
  std::uint64_t frame_ = 0, draws_ = 0;
  std::optional<std::uint64_t> shown_;  // the fingerprint of what the window shows
};

}  // namespace corv
