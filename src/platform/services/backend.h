#pragma once
// A backend bundles the outside services of one build (headless or desktop) for main.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/log.h"
#include "platform/services/app_services.h"
#include "platform/services/services.h"

namespace corv {

class FramePacer;
class Overlay;
class ScriptedAds;
class ScriptedDialogs;
class Settings;
class ScriptedInput;

struct BackendOptions {
  PlatformKind platform = PlatformKind::desktop;
  std::string content_dir;
  std::string data_dir;
  std::uint32_t seed = 0;
  LogLevel log_level = LogLevel::warning;  // the least level printed; every level is kept for scripts
  bool scripted = false;  // the pointer is driven by a script, not by the user
  // Game time steps 1/60 s a frame whatever the real clock does (runs of a fixed number of frames; a
  // scripted run always does): what such a run shows does not depend on how fast the machine is.
  bool fixed_step = false;
  int window_width = 0, window_height = 0;  // the desktop window in screen coordinates; 0: the default
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual Services services() = 0;
  // The scripted pointer when the options asked for one (always in the headless backend).
  virtual ScriptedInput* scripted_input() = 0;
  // The dialogs a script answers with `dialog LABEL`; nullptr where there are none.
  virtual ScriptedDialogs* scripted_dialogs() { return nullptr; }
  // The stand-in ads that scripts control with `ads ...`; nullptr where there are none.
  virtual ScriptedAds* scripted_ads() { return nullptr; }
  // Takes what the backend reads from the game's settings; called once they are loaded, before the
  // first frame.
  virtual void apply_settings(const Settings&) {}
  // Draws `overlay` above the game and offers it the input first, where the backend draws (the desktop
  // window); the caller keeps it alive until removed.
  virtual void add_overlay(Overlay*) {}
  virtual void remove_overlay(Overlay*) {}
  // The content folder's files changed on disk: forget what was read from them (decoded art).
  virtual void content_reloaded() {}
  // Saves what the last frame drew as a PNG; false (with `error`) where there is no picture.
  virtual bool save_screenshot(const std::string& path, std::string& error) = 0;
  // True when frames follow the wall clock (a window); false for fixed 1/60 s steps.
  virtual bool realtime() const = 0;
  // What waits between the frames of a window on the real clock; nullptr where frames are not paced.
  virtual FramePacer* pacer() { return nullptr; }
};

}  // namespace corv
