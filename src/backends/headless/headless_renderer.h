#pragma once
// Draws nothing; counts frames and keeps the window size the scaler maps to.
#include <cstdint>

#include "platform/renderer.h"

namespace corv {

class HeadlessRenderer : public Renderer {
 public:
  explicit HeadlessRenderer(Vec2 size = {1280, 720}) : size_(size) {}
  Vec2 window_size() const override { return size_; }
  void set_window_size(Vec2 size) { size_ = size; }
  void present(const DrawList& list, const CanvasScaler&) override {
    ++frames_;
    last_item_count_ = list.items.size();
  }
  std::uint64_t frames() const { return frames_; }
  std::size_t last_item_count() const { return last_item_count_; }

 private:
  Vec2 size_;
  std::uint64_t frames_ = 0;
  std::size_t last_item_count_ = 0;
};

}  // namespace corv
