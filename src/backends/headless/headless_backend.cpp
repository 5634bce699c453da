/*
 * Builds the services for runs without a screen, owned by one backend object and handed out as
 * plain pointers. The constructor takes the given data folder or makes a temporary one, and the
 * destructor removes only the latter. The factory turns a failure to make that folder into nullptr
 * and an error text.
 */
#include "backends/headless/headless_backend.h"
#include "backends/backend_factories.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace corv {

namespace {

std::string make_temp_folder() {
  std::string base = "/tmp";
  if (const char* t = std::getenv("TMPDIR"); t && *t) base = t;
  std::string pattern = base + "/corvanth-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so it needs a writable, null-terminated copy.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data()))
    throw std::runtime_error("cannot create a temporary data folder in " + base + ": " + std::strerror(errno));
  return buf.data();
}

}  // namespace

HeadlessBackend::HeadlessBackend(const BackendOptions& options)
    : app_(options.platform, options.seed), ads_(options.platform, log_, &local_clock_) {
  log_.print_level = options.log_level;
  log_.capture = true;  // the script driver reads every line
  // Through this link each presented frame ends the waiting capture requests.
  renderer_.set_capture(&capture_);
  if (options.data_dir.empty()) {
    data_dir_ = make_temp_folder();
    temporary_ = true;
  } else {
    data_dir_ = options.data_dir;
  }
  files_ = std::make_unique<LocalFiles>(data_dir_, &log_);
}

HeadlessBackend::~HeadlessBackend() {
  // Released before the folder it was given is removed.
  files_.reset();
  if (temporary_) {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(data_dir_, ec);
  }
}

Services HeadlessBackend::services() {
  // These pointers are valid only while this backend lives.
  return {.log = &log_,
          .clock = &clock_,
          .input = &input_,
          .renderer = &renderer_,
          .audio = &audio_,
          .files = files_.get(),
          .http = &http_,
          .app = &app_,
          .dialogs = &dialogs_,
          .capture = &capture_,
          .ads = &ads_,
          .local_clock = &local_clock_,
          .page = &page_};
}

bool HeadlessBackend::save_screenshot(const std::string&, std::string& error) {
  error = "the headless backend draws nothing; a screenshot needs the desktop backend";
  return false;
}

std::unique_ptr<Backend> make_headless_backend(const BackendOptions& options, std::string& error) {
  try {
    return std::make_unique<HeadlessBackend>(options);
  } catch (const std::runtime_error& e) {
    error = e.what();
    return nullptr;
  }
}

}  // namespace corv
