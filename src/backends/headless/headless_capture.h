#pragma once
// Captures without a picture: requests are recorded and end on the next presented frame.
// The backend calls frame_presented() once per frame, after the renderer.
#include <functional>
#include <string>
#include <vector>

#include "platform/services/screen_capture.h"

namespace corv {

class HeadlessCapture : public ScreenCapture {
 public:
  void request(std::function<void()> done = {}) override {
    ++requests;
    waiting_ = true;
    if (done) callbacks_.push_back(std::move(done));
  }
  bool ended() const override { return !waiting_; }
  bool available() const override { return taken_ > 0; }
  int width() const override { return available() ? picture_width : 0; }
  int height() const override { return available() ? picture_height : 0; }
  bool save_png(const std::string& path, std::string& error) override {
    if (!available()) {
      error = "no capture has been taken";
      return false;
    }
    saved.push_back(path);
    error = "the headless backend draws no pictures";
    return false;
  }
  void frame_presented() {
    if (!waiting_) return;
    waiting_ = false;
    ++taken_;
    std::vector<std::function<void()>> done;
    done.swap(callbacks_);
    for (auto& f : done) f();
  }

  int requests = 0;
  int picture_width = 1280, picture_height = 720;  // the size a capture reports
  std::vector<std::string> saved;  // paths asked of save_png

 private:
  bool waiting_ = false;
  int taken_ = 0;
  std::vector<std::function<void()>> callbacks_;
};

}  // namespace corv
