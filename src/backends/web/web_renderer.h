#pragma once
// Draws the frame on the page's canvas (2D context): the draw list is packed into one buffer and
// handed to the page in one call per frame. Also keeps captures of the drawn frame.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/services/renderer.h"
#include "platform/services/screen_capture.h"

namespace corv {

class WebCapture : public ScreenCapture {
 public:
  void request(std::function<void()> done = {}) override;
  bool ended() const override { return !waiting_; }
  bool available() const override { return available_; }
  bool save_png(const std::string& path, std::string& error) override;
  // Called by the renderer after a frame was drawn: takes the waiting capture.
  void frame_drawn();
  // Runs the callbacks of captures that ended in the previous frame; called at the start of a frame.
  void deliver();

 private:
  bool waiting_ = false, available_ = false;
  std::vector<std::function<void()>> pending_, ended_;
};

class WebRenderer : public Renderer {
 public:
  WebRenderer();
  Vec2 window_size() const override;
  void present(const DrawList& list, const CanvasScaler& scaler) override;
  void set_cursor(const SpriteRef* image, Vec2 hot_spot, bool force_software) override;
  // Hands the pixels to the page, which draws them under `name` from then on.
  void add_image(const std::string& name, std::shared_ptr<const Image> image) override;
  WebCapture& capture() { return capture_; }
  std::uint64_t frames() const { return frames_; }

  // Floats per item in the packed buffer (the page's drawing code reads the same layout).
  static constexpr int kStride = 27;

 private:
  int image_id(const std::string& path);
  int font_id(const std::string& path);
  void pack(const DrawItem& item);

  std::unordered_map<std::string, int> images_, fonts_;
  std::vector<float> buffer_;
  std::string texts_;
  std::string cursor_;
  WebCapture capture_;
  std::uint64_t frames_ = 0;
};

}  // namespace corv
