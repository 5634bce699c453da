/*
 * Forwards log lines to the page, measures the time between frames and hands out one set of
 * service pointers. These all refer to members of the backend, so the backend has to outlive
 * whatever holds the Services.
 */
#include "backends/web/web_backend.h"

#include <emscripten/emscripten.h>

#include <algorithm>

EM_JS(void, corv_js_log, (int level, const char* text, int len), { Module.corv.log(level, UTF8ToString(text, len)); });

namespace corv {

void WebLog::emit(LogLevel level, std::string_view text) {
  corv_js_log(static_cast<int>(level), text.data(), static_cast<int>(text.size()));
}

double WebClock::next_frame_delta() {
  if (fixed_) return 1.0 / 60.0;
  const double now = emscripten_get_now();
  const double dt = last_ms_ < 0 ? 1.0 / 60.0 : (now - last_ms_) / 1000.0;
  last_ms_ = now;
  // A gap of 5 s without a rest gives 0.1 s; after rested(2.0) the limit is 2.1 s. The allowance
  // is cleared here, so it serves one wall-clock frame only.
  const double limit = 0.1 + rested_;
  rested_ = 0;
  return std::clamp(dt, 0.0, limit);
}

WebBackend::WebBackend(const BackendOptions& options, const std::string& data_dir)
    : app_(log_, page_, options.seed), files_(data_dir) {
  log_.print_level = options.log_level;
  log_.capture = true;  // the page's test mode reads the lines
}

Services WebBackend::services() {
  Services s;
  s.log = &log_;
  s.clock = &clock_;
  s.input = &input_;
  s.renderer = &renderer_;
  s.audio = &audio_;
  s.files = &files_;
  s.http = &http_;
  s.app = &app_;
  s.dialogs = &dialogs_;
  s.capture = &renderer_.capture();
  s.page = &page_;
  s.local_clock = &local_clock_;
  return s;
}

bool WebBackend::save_screenshot(const std::string&, std::string& error) {
  error = "the web build has no screenshot files; the page's canvas shows the frame";
  return false;
}

}  // namespace corv
