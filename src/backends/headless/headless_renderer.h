#pragma once
// Draws nothing; counts frames and keeps the window size the scaler maps to. Ends the requests of
// a capture, when it has one, on every presented frame.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "backends/headless/headless_capture.h"
#include "platform/services/renderer.h"

namespace corv {

class HeadlessRenderer : public Renderer {
 public:
  explicit HeadlessRenderer(Vec2 size = {1280, 720}) : size_(size) {}
  Vec2 window_size() const override { return size_; }
  void set_window_size(Vec2 size) { size_ = size; }
  void present(const DrawList& list, const CanvasScaler&) override {
    ++frames_;
    last_item_count_ = list.items.size();
    if (capture_) capture_->frame_presented();
  }
  void add_image(const std::string& name, std::shared_ptr<const Image> image) override { images[name] = std::move(image); }
  void set_capture(HeadlessCapture* capture) { capture_ = capture; }
  std::uint64_t frames() const { return frames_; }
  std::size_t last_item_count() const { return last_item_count_; }

  std::map<std::string, std::shared_ptr<const Image>> images;  // pictures added at run time, by name

 private:
  Vec2 size_;
  HeadlessCapture* capture_ = nullptr;
  std::uint64_t frames_ = 0;
  std::size_t last_item_count_ = 0;
};

}  // namespace corv
