#pragma once
// Draws the frame on the page's canvas (2D context): the draw list is packed into one buffer and
// handed to the page in one call per frame. Also keeps captures of the drawn frame.
#include <cstdint>
#include <functional>
#include <optional>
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
  int width() const override { return available_ ? width_ : 0; }
  int height() const override { return available_ ? height_ : 0; }
  bool save_png(const std::string& path, std::string& error) override;
  // Called by the renderer after a frame of `width` x `height` pixels was drawn: takes the waiting capture.
  void frame_drawn(int width, int height);
  // Runs the callbacks of captures that ended in the previous frame; called at the start of a frame.
  void deliver();

 private:
  bool waiting_ = false, available_ = false;
  int width_ = 0, height_ = 0;
  std::vector<std::function<void()>> pending_, ended_;
};

class WebRenderer : public Renderer {
 public:
  WebRenderer();
  Vec2 window_size() const override;
  void present(const DrawList& list, const CanvasScaler& scaler) override;
  // Skips the frame when it packs as the one drawn last and the page has lost nothing since (a
  // picture that arrived, a replaced runtime picture).
  bool present_if_changed(const DrawList& list, const CanvasScaler& scaler) override;
  void set_cursor(const SpriteRef* image, Vec2 hot_spot, bool force_software) override;
  // Hands the pixels to the page, which draws them under `name` from then on.
  void add_image(const std::string& name, std::shared_ptr<const Image> image) override;
  WebCapture& capture() { return capture_; }
  // Frames presented while hidden are not drawn on the page (the test clock's frames before the last
  // of a batch, which no one sees).
  void set_hidden(bool hidden) { hidden_ = hidden; }
  std::uint64_t frames() const { return frames_; }

  // Floats per item in the packed buffer (the page's drawing code reads the same layout).
  static constexpr int kStride = 27;

 private:
  // A frame as the page draws it: the packed items, their texts and where they go on the canvas.
  struct PackedFrame {
    std::vector<float> items;
    std::string texts;
    Color clear;
    Vec2 reference, window;
    float scale = 1;
    bool shows_capture = false;  // an item draws the capture
    bool operator==(const PackedFrame&) const = default;
  };

  void pack_frame(const DrawList& list, const CanvasScaler& scaler);
  // Draws the packed frame (unless hidden) and takes a waiting capture of it.
  void show_frame();
  int image_id(const std::string& path);
  int font_id(const std::string& path);
  void pack(const DrawItem& item);
  void draw(const PackedFrame& frame, bool to_capture, bool copy_to_capture);
  void take_capture();

  std::unordered_map<std::string, int> images_, fonts_;
  PackedFrame frame_;
  // The latest capture is kept as the frame it was taken from and drawn on the page's capture
  // canvas only when something shows it: rooms ask for a capture every frame, and copying the
  // canvas each time would make the browser finish every frame inside the frame's script time.
  // Empty when the capture canvas holds a copy of the canvas itself.
  std::optional<PackedFrame> captured_;
  bool capture_drawn_ = true;  // the capture canvas shows `captured_`
  std::string cursor_;
  WebCapture capture_;
  std::uint64_t frames_ = 0;
  bool hidden_ = false;
  std::optional<PackedFrame> shown_;  // what the canvas shows, when it was drawn in full
};

}  // namespace corv
