/*
 * Builds the SDL services in dependency order and hands them out as one set of pointers. SDL, the
 * window and its renderer come first, and a failure there ends creation with an error; the objects
 * that draw, read input, play sound and fetch then build on them. Small callbacks tie input to ads
 * and audio. The destructor unhooks what refers to other parts, then takes everything down before
 * SDL itself quits.
 */
#include "backends/sdl/sdl_backend.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include "backends/backend_factories.h"
#include "backends/sdl/sdl_image_decoder.h"
#include "platform/content/settings.h"
#ifdef __ANDROID__
#include "backends/android/jni_ads.h"
#include "backends/android/jni_bridge.h"
#include "backends/android/jni_dialogs.h"
#endif

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace corv {

namespace {

// A graphics device node (Mesa's DRM nodes or NVIDIA's driver). Without one, an accelerated renderer
// would be OpenGL rasterised in software: slower than SDL's own software renderer, and loading it
// costs about 100 MB.
bool has_graphics_device() {
  // With an error code, a missing /dev/dri gives an empty range instead of an exception, and the
  // NVIDIA check still runs.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    const std::string name = entry.path().filename().string();
    // Prefix tests: they match names such as renderD128 and card0.
    if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
  }
  return std::filesystem::exists("/dev/nvidia0", ec);
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::create(const BackendOptions& options, const SdlWindowOptions& window,
                                               std::string& error) {
  // The constructor is private, so make_unique cannot be used. Each early return below destroys
  // this partly built object, which is why the destructor checks for parts that were not made.
  std::unique_ptr<SdlBackend> b(new SdlBackend());
  b->log_.print_level = options.log_level;
  b->log_.capture = options.scripted;
  b->scripted_ = options.scripted;
  // A scripted run steps game time in fixed amounts even if the option is off.
  b->fixed_step_ = options.fixed_step || options.scripted;

  // SDL reads this hint when a texture is created, so it must be set before anything makes
  // textures.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("SDL could not start: ") + SDL_GetError();
    return nullptr;
  }
  // From here on the destructor must shut SDL down, also when the window or renderer fails.
  b->sdl_started_ = true;
  IMG_Init(IMG_INIT_PNG);
  // Missing text support is only a warning: the game still starts.
  if (TTF_Init() != 0) b->log_.warning(std::string("text drawing is unavailable: ") + TTF_GetError());

  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (window.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  b->window_ = SDL_CreateWindow(window.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window.width,
                                window.height, flags);
  if (!b->window_) {
    error = std::string("the window could not be opened: ") + SDL_GetError();
    return nullptr;
  }
  const Uint32 vsync = window.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  // Without a display (the offscreen driver) there is nothing to synchronise with, and without a
  // graphics device nothing to accelerate: draw in software, which starts fast and gives exact pixels.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool offscreen = driver && std::string_view(driver) == "offscreen";
  const bool software = offscreen || !has_graphics_device();
  // Keeps SDL from presenting the software-drawn window surface through an accelerated renderer,
  // which would load the graphics driver after all. It has to be set before that surface exists.
  if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!software)
    b->sdl_renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
  // Reached in software mode and also when the accelerated renderer could not be made. The vsync
  // flag is left out here.
  if (!b->sdl_renderer_)
    b->sdl_renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!b->sdl_renderer_) {
    error = std::string("no renderer for the window: ") + SDL_GetError();
    return nullptr;
  }

  b->files_ = std::make_unique<LocalFiles>(options.data_dir.empty() ? default_data_folder() : options.data_dir, &b->log_);
  b->renderer_ = std::make_unique<SdlRenderer>(b->sdl_renderer_, options.content_dir, b->log_);
  if (const char* plain = std::getenv("CORV_PLAIN_DRAWING"); plain && std::string_view(plain) == "1")
    b->renderer_->set_plain_drawing(true);
  b->renderer_->images().set_disk_cache(window.raster_cache ? *window.raster_cache : SdlRasterCache::default_folder());
  // Frames of the real clock are paced by the clock (fixed steps run as fast as they can).
  if (!b->fixed_step_) b->pacer_ = std::make_unique<SdlFramePacer>(b->clock_);
  b->input_ = std::make_unique<SdlInput>(b->window_, *b->renderer_, options.scripted ? &b->scripted_input_ : nullptr);
  b->audio_ = std::make_unique<SdlAudio>(options.content_dir, b->log_);
  CurlHttpOptions http;
  http.file_root = options.content_dir;
  http.files_by_next_poll = b->fixed_step_;
  b->http_ = std::make_unique<CurlHttp>(decode_image_sdl, http);
  b->app_ = std::make_unique<DesktopApp>(b->log_, options.platform, options.seed, window.opener);
  b->dialogs_ = std::make_unique<SdlDialogs>(b->log_);
  // The renderer is given a plain pointer to each overlay; ownership stays with the backend, so
  // the destructor removes both before freeing them.
  b->renderer_->add_overlay(b->dialogs_.get());
  b->ads_ = std::make_unique<StandInAds>(options.platform, b->log_, options.scripted ? &b->script_local_clock_ : nullptr);
  b->renderer_->add_overlay(b->ads_.get());
  // The callbacks capture the service objects and not `b`, a local that is handed to the caller.
  // The objects stay at the same address when it is moved.
  StandInAds* ads = b->ads_.get();
  b->input_->on_window_shown = [ads](bool shown) {
    ads->set_app_state(shown ? AppState::foreground : AppState::background);
  };
  SdlAudio* audio = b->audio_.get();
  b->input_->on_frame = [audio] { audio->sync(); };
#ifdef __ANDROID__
  if (!options.scripted && android::attached()) {
    b->platform_ads_ = std::make_unique<android::JniAds>(b->log_);
    b->platform_dialogs_ = std::make_unique<android::JniDialogs>(b->log_);
    // Java's reports wake a loop that sleeps while nothing moves.
    android::set_wake([] {
      // The event carries no data, as its arrival is enough. SDL_PushEvent may be called from a
      // thread other than the loop's.
      SDL_Event wake{};
      wake.type = SDL_USEREVENT;
      SDL_PushEvent(&wake);
    });
  }
#endif
  return b;
}

// Also runs after a failed create, when any part from the window onwards may be null.
SdlBackend::~SdlBackend() {
  if (renderer_ && dialogs_) renderer_->remove_overlay(dialogs_.get());
  if (renderer_ && ads_) renderer_->remove_overlay(ads_.get());
  // The callback holds a plain pointer to the ads, which are freed before the input.
  if (input_) input_->on_window_shown = nullptr;
#ifdef __ANDROID__
  android::set_wake(nullptr);
#endif
  platform_dialogs_.reset();
  platform_ads_.reset();
  ads_.reset();
  dialogs_.reset();
  http_.reset();
  // Closes the mixer while SDL is still running; SDL_Quit comes last.
  audio_.reset();
  input_.reset();
  // Goes before the SDL renderer it draws with, because destroying that renderer also frees its
  // textures.
  renderer_.reset();
  if (sdl_renderer_) SDL_DestroyRenderer(sdl_renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdl_started_) {
    // TTF_Init may have failed with only a warning, so its state is checked first.
    if (TTF_WasInit()) TTF_Quit();
    IMG_Quit();
    SDL_Quit();
  }
}

// The pointers are borrowed and last as long as this backend. The clock follows the fixed-step
// flag, but the local clock follows only the scripted flag: an unscripted run with fixed steps
// still reads the system's local time.
Services SdlBackend::services() {
  return {.log = &log_,
          .clock = fixed_step_ ? static_cast<Clock*>(&fixed_clock_) : &clock_,
          .input = input_.get(),
          .renderer = renderer_.get(),
          .audio = audio_.get(),
          .files = files_.get(),
          .http = http_.get(),
          .app = app_.get(),
          .assets = nullptr,  // the asset library is filled in by main, which owns the content
          .dialogs = platform_dialogs_ ? platform_dialogs_.get() : static_cast<NativeDialogs*>(dialogs_.get()),
          .capture = &renderer_->capture(),
          .ads = platform_ads_ ? platform_ads_.get() : static_cast<AdsSdk*>(ads_.get()),
          .local_clock = scripted_ ? static_cast<LocalClock*>(&script_local_clock_) : &system_clock_};
}

void SdlBackend::apply_settings(const Settings& settings) {
  const std::string opener = settings.get_string("url_opener");
  // An empty value puts back the default opener, so clearing the setting does not leave an earlier
  // command in force.
  app_->opener().set_command(opener.empty() ? SdlWindowOptions{}.opener : opener);
}

void SdlBackend::set_window_size(int width, int height) { SDL_SetWindowSize(window_, width, height); }

std::unique_ptr<Backend> make_desktop_backend(const BackendOptions& options, std::string& error) {
  SdlWindowOptions window;
  // Both sizes must be positive to count: 800 by 0 keeps the default 1280 by 720.
  if (options.window_width > 0 && options.window_height > 0) {
    window.width = options.window_width;
    window.height = options.window_height;
  }
  return SdlBackend::create(options, window, error);
}

}  // namespace corv
