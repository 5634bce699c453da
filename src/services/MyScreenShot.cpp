/*
 * Runs a capture in two halves: `Capture` sends the request, and `OnCaptureEndDelegate` puts the
 * finished picture on the image and stores its scale. `in_flight_` links the two, set before the
 * request and cleared first in the callback.
 */
#include "services/MyScreenShot.h"

#include "core/Global.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/services/files.h"
#include "platform/services/screen_capture.h"
#include "platform/widgets/ui_image.h"

namespace corv {

void MyScreenShot::on_start() {
  global_of(node());
  m_ScreenshotManager = scene().services().capture;
}

void MyScreenShot::Capture() {
  if (!m_ScreenshotManager) m_ScreenshotManager = scene().services().capture;
  if (!m_ScreenshotManager) {
    if (!reported_missing_)
      scene().log().debug("no screen capture on this platform: zoom views keep their backdrop scale");
    reported_missing_ = true;
    return;
  }
  if (in_flight_) return;
  // Set before the request: a callback arriving inside `request` would otherwise be followed by
  // this line and block later captures.
  in_flight_ = true;
  // Expires with this component, so a late callback does not touch a destroyed object.
  auto alive = std::weak_ptr<char>(alive_);
  m_ScreenshotManager->request([this, alive] {
    if (!alive.expired()) OnCaptureEndDelegate();
  });
}

void MyScreenShot::OnCaptureEndDelegate() {
  // Cleared ahead of the early returns, so an unusable capture does not block the next one.
  in_flight_ = false;
  if (!m_ScreenshotManager || !m_ScreenshotManager->available() || !m_Texture || !m_ImageContainer) return;
  const int width = m_ScreenshotManager->width(), height = m_ScreenshotManager->height();
  // Without a picture height the scale cannot be known: the previous one stays.
  if (width <= 0 || height <= 0) return;
  auto asset = std::make_shared<SpriteAsset>();
  asset->file = ScreenCapture::image_name;
  asset->pixel_width = width;
  asset->pixel_height = height;
  m_Texture->sprite = SpriteRef{std::move(asset)};
  m_Texture->size = {static_cast<float>(width), static_cast<float>(height)};
  // A 1440 pixel high capture in a container 720 high gives 0.5; the width shrinks by the same
  // factor.
  const float s = m_ImageContainer->size.y / static_cast<float>(height);
  m_Texture->node().local_scale = {s, s, s};
  global_of(node()).S().ss_scale = s;
}

void MyScreenShot::OnSaveCallback() {
  Files* files = scene().services().files;
  if (!m_ScreenshotManager || !files) return;
  std::string error;
  if (!m_ScreenshotManager->save_png(files->folder() + "/screenshot.png", error))
    scene().log().warning("screenshot not saved: " + error);
}

}  // namespace corv
