#pragma once
// The web build's services: the page's canvas, pointer and keys, Web Audio, fetch, the data folder
// on IDBFS (mounted and loaded by the page before the game starts) and the host page.
#include <algorithm>
#include <memory>

#include "backends/headless/headless_dialogs.h"
#include "backends/web/web_audio.h"
#include "backends/web/web_http.h"
#include "backends/web/web_input.h"
#include "backends/web/web_page.h"
#include "backends/web/web_renderer.h"
#include "platform/base/log.h"
#include "platform/services/backend.h"
#include "platform/services/clock.h"
#include "platform/services/files.h"
#include "platform/services/local_clock.h"

namespace corv {

// Lines go to the page's console at their level.
class WebLog : public Log {
 protected:
  void emit(LogLevel level, std::string_view text) override;
};

// Seconds of wall-clock time between frames, at most a tenth of a second (a hidden tab pauses) beyond
// the time the game chose to rest; fixed steps of 1/60 s while the test clock has stopped the page's
// frame loop.
class WebClock : public Clock {
 public:
  double next_frame_delta() override;
  // Fixed steps on, or back to the wall clock from the next frame on (without a jump).
  void set_fixed_step(bool fixed) {
    fixed_ = fixed;
    last_ms_ = -1;
  }
  bool fixed_step() const { return fixed_; }
  // The loop rested `seconds` before the next frame: that frame's delta may be as much longer.
  void rested(double seconds) { rested_ += std::max(0.0, seconds); }

 private:
  double last_ms_ = -1;
  double rested_ = 0;
  bool fixed_ = false;
};

class WebBackend : public Backend {
 public:
  // The data folder is where the page mounted IDBFS.
  WebBackend(const BackendOptions& options, const std::string& data_dir);
  Services services() override;
  ScriptedInput* scripted_input() override { return nullptr; }
  bool save_screenshot(const std::string& path, std::string& error) override;
  bool realtime() const override { return true; }

  Log& log() { return log_; }
  WebRenderer& renderer() { return renderer_; }
  WebClock& clock() { return clock_; }

 private:
  WebLog log_;
  WebClock clock_;
  WebInput input_;
  WebRenderer renderer_;
  WebAudio audio_;
  WebHttp http_;
  WebPage page_;
  WebApp app_;
  HeadlessDialogs dialogs_;
  SystemLocalClock local_clock_;
  LocalFiles files_;
};

}  // namespace corv
