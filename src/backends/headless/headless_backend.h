#pragma once
// The headless build's services: a virtual clock at fixed 1/60 s steps, the scripted pointer, a
// renderer that draws nothing, recorded audio and opened addresses, canned web replies (with routes to
// other clients, such as a real one for a local server), dialogs answered by code or script, captures
// that end on the next frame, and files in the data folder (a temporary folder, removed with the
// backend, when none is given).
#include <memory>
#include <string>

#include "backends/headless/canned_http.h"
#include "backends/headless/headless_app.h"
#include "backends/headless/headless_capture.h"
#include "backends/headless/headless_dialogs.h"
#include "backends/headless/headless_renderer.h"
#include "backends/headless/recording_audio.h"
#include "backends/headless/routed_http.h"
#include "backends/headless/standin_ads.h"
#include "platform/base/log.h"
#include "platform/services/backend.h"
#include "platform/services/clock.h"
#include "platform/services/files.h"
#include "platform/services/host_page.h"
#include "platform/services/local_clock.h"
#include "platform/services/scripted_input.h"

namespace corv {

class HeadlessBackend : public Backend {
 public:
  // Throws std::runtime_error when no temporary data folder can be made (make_headless_backend
  // reports it as an error instead).
  explicit HeadlessBackend(const BackendOptions& options);
  ~HeadlessBackend() override;

  Services services() override;
  ScriptedInput* scripted_input() override { return &input_; }
  ScriptedDialogs* scripted_dialogs() override { return &dialogs_; }
  ScriptedAds* scripted_ads() override { return &ads_; }
  bool save_screenshot(const std::string& path, std::string& error) override;
  bool realtime() const override { return false; }

  Log& log() { return log_; }
  FixedClock& clock() { return clock_; }
  HeadlessRenderer& renderer() { return renderer_; }
  RecordingAudio& audio() { return audio_; }
  HeadlessApp& app() { return app_; }
  HeadlessDialogs& dialogs() { return dialogs_; }
  HeadlessCapture& capture() { return capture_; }
  StandInAds& ads() { return ads_; }
  SettableLocalClock& local_clock() { return local_clock_; }
  // The page functions called and the script lines the page was asked to evaluate.
  RecordingHostPage& page() { return page_; }
  // Canned replies for addresses that no route sends elsewhere.
  CannedHttp& canned_http() { return canned_; }
  // Where requests go: add a route to send an address prefix to another client.
  RoutedHttp& http() { return http_; }
  Files& files() { return *files_; }
  // The data folder, and whether it is a temporary one that goes away with the backend.
  const std::string& data_dir() const { return data_dir_; }
  bool temporary_data_dir() const { return temporary_; }

 private:
  Log log_;
  FixedClock clock_;
  ScriptedInput input_;
  HeadlessRenderer renderer_;
  RecordingAudio audio_;
  CannedHttp canned_;
  RoutedHttp http_{canned_};
  HeadlessApp app_;
  HeadlessDialogs dialogs_;
  HeadlessCapture capture_;
  SettableLocalClock local_clock_;
  StandInAds ads_;  // after the log it writes to
  RecordingHostPage page_;
  std::string data_dir_;
  bool temporary_ = false;
  std::unique_ptr<LocalFiles> files_;
};

}  // namespace corv
