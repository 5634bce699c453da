#pragma once
// The desktop build's services: an SDL window and renderer, SDL_mixer sound, libcurl web requests,
// in-game dialogs and captures, the local data folder. A scripted run (the pointer driven by a script)
// keeps every log line; scripted runs and runs of a fixed number of frames step game time by 1/60 s
// a frame, as the headless build does, so a script's waits and `--frames N` mean the same in both.
#include <optional>
#include <SDL.h>

#include <memory>
#include <string>

#include "backends/curl/curl_http.h"
#include "backends/headless/standin_ads.h"
#include "platform/services/scripted_input.h"
#include "backends/sdl/desktop_app.h"
#include "backends/sdl/sdl_audio.h"
#include "backends/sdl/sdl_clock.h"
#include "backends/sdl/sdl_dialogs.h"
#include "backends/sdl/sdl_frame_pacer.h"
#include "backends/sdl/sdl_input.h"
#include "backends/sdl/sdl_renderer.h"
#include "platform/base/log.h"
#include "platform/services/backend.h"
#include "platform/services/clock.h"
#include "platform/services/files.h"
#include "platform/base/log.h"
#include "platform/services/local_clock.h"
#include "platform/services/scripted_input.h"

namespace corv {

struct SdlWindowOptions {
  int width = 1280, height = 720;  // window size in screen coordinates
  bool fullscreen = false;
  bool vsync = true;
  std::string opener = "xdg-open";  // program that opens addresses
  std::string title = "Corvanth";
  // Where SVG rasters are kept between runs; nullopt: the user's cache folder, empty: nowhere.
  std::optional<std::string> raster_cache;
};

class SdlBackend : public Backend {
 public:
  // nullptr with `error` when SDL or the window cannot start.
  static std::unique_ptr<SdlBackend> create(const BackendOptions& options, const SdlWindowOptions& window,
                                            std::string& error);
  ~SdlBackend() override;

  Services services() override;
  ScriptedInput* scripted_input() override { return scripted_ ? &scripted_input_ : nullptr; }
  ScriptedDialogs* scripted_dialogs() override { return scripted_ ? dialogs_.get() : nullptr; }
  ScriptedAds* scripted_ads() override { return scripted_ ? ads_.get() : nullptr; }
  bool save_screenshot(const std::string& path, std::string& error) override {
    return renderer_->save_screenshot(path, error);
  }
  bool realtime() const override { return true; }
  FramePacer* pacer() override { return pacer_.get(); }
  // "url_opener": the program that opens addresses (default xdg-open).
  void apply_settings(const Settings& settings) override;
  void add_overlay(Overlay* overlay) override { renderer_->add_overlay(overlay); }
  void remove_overlay(Overlay* overlay) override { renderer_->remove_overlay(overlay); }
  void content_reloaded() override {
    renderer_->images().forget_files();
    audio_->forget_clips();
  }

  SDL_Window* window() const { return window_; }
  SdlRenderer& renderer() { return *renderer_; }
  SdlAudio& audio() { return *audio_; }
  SdlDialogs& dialogs() { return *dialogs_; }
  StandInAds& ads() { return *ads_; }
  DesktopApp& app() { return *app_; }
  Log& log() { return log_; }
  // Resizes the window (screen coordinates).
  void set_window_size(int width, int height);

 private:
  SdlBackend() = default;

  Log log_;
  bool scripted_ = false;
  bool fixed_step_ = false;
  bool sdl_started_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_renderer_ = nullptr;
  std::unique_ptr<LocalFiles> files_;
  SdlClock clock_;
  FixedClock fixed_clock_;  // scripted and fixed-frame runs step game time like the headless build
  ScriptedInput scripted_input_;
  std::unique_ptr<SdlRenderer> renderer_;
  std::unique_ptr<SdlInput> input_;
  std::unique_ptr<SdlAudio> audio_;
  std::unique_ptr<CurlHttp> http_;
  std::unique_ptr<DesktopApp> app_;
  std::unique_ptr<SdlDialogs> dialogs_;
  SystemLocalClock system_clock_;
  SettableLocalClock script_local_clock_;  // scripted runs: the local clock moves only when told
  std::unique_ptr<StandInAds> ads_;
  // In the Android app: the platform's ads SDK and dialogs, through the Java bridge (unscripted runs).
  std::unique_ptr<AdsSdk> platform_ads_;
  std::unique_ptr<NativeDialogs> platform_dialogs_;
  std::unique_ptr<SdlFramePacer> pacer_;  // nullptr for fixed steps
};

}  // namespace corv
