#pragma once
// Keeps a capture of the drawn game frame while a room is shown, displays it on an image scaled to
// fill its container's height, and records that scale as the zoom views' backdrop scale (`ss_scale`
// of Global). One capture is in flight at a time: a request while one is running is dropped.
#include <memory>

#include "platform/scene/component.h"

namespace corv {

class ScreenCapture;
class UiImage;

class MyScreenShot : public Component {
 public:
  MyScreenShot() = default;
  MyScreenShot(const MyScreenShot& o) : Component(o), m_Texture(o.m_Texture), m_ImageContainer(o.m_ImageContainer) {}

  UiImage* m_Texture = nullptr;         // shows the captured picture
  UiImage* m_ImageContainer = nullptr;  // the frame the picture must fit (its height)

  void on_start() override;

  void Capture();
  void OnCaptureEndDelegate();
  void OnDiscardCallback() {}
  void OnSaveCallback();

  bool capture_in_flight() const { return in_flight_; }

 private:
  ScreenCapture* m_ScreenshotManager = nullptr;
  bool in_flight_ = false;
  bool reported_missing_ = false;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace corv
