#pragma once
// Captures of the drawn game frame. A capture is taken from the frame drawn after the request and
// can be drawn like any sprite through the reserved image name `ScreenCapture::image_name`.
// Requests are cheap (the picture stays on the graphics device); save_png reads it back once.
#include <functional>
#include <string>

namespace corv {

class ScreenCapture {
 public:
  static constexpr const char* image_name = "@capture";

  virtual ~ScreenCapture() = default;
  // Asks for a capture of the next drawn frame; `done` (optional) runs on the main loop when it has ended.
  virtual void request(std::function<void()> done = {}) = 0;
  // True once the latest request has ended (and no request is waiting).
  virtual bool ended() const = 0;
  // True when a capture has been taken and can be drawn or saved.
  virtual bool available() const = 0;
  // Size in pixels of the latest capture (0 when there is none).
  virtual int width() const { return 0; }
  virtual int height() const { return 0; }
  // Writes the latest capture as a PNG; false with `error` when there is none or writing failed.
  virtual bool save_png(const std::string& path, std::string& error) = 0;
};

}  // namespace corv
