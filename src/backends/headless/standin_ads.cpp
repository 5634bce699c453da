#include "backends/headless/standin_ads.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <random>
#include <thread>

#include "platform/services/local_clock.h"
#include "platform/base/log.h"
#include "platform/content/state_fields.h"

namespace corv {

namespace {

using Format = StandInAds::Format;
constexpr double kNever = std::numeric_limits<double>::infinity();
constexpr double kInitDelay = 0.1;

}  // namespace

struct StandInAds::Core {
  struct Ad {
    enum class State { created, loading, loaded, failed, showing, shown, destroyed };
    Format format = Format::banner;
    std::string unit;
    std::uint64_t id = 0;
    State state = State::created;
    bool fills = false;
    double due = kNever;
    bool earned = false;  // a rewarded format paid for this show
    InterstitialAd::Events interstitial;
    RewardedAd::Events rewarded;
    FullScreenEvents full;
    std::function<void(const Reward&)> on_earned;
    LoadCallback<AppOpenAd> app_open_done;
    LoadCallback<RewardedInterstitialAd> rv_ita_done;
  };
  using AdPtr = std::shared_ptr<Ad>;
  struct Delivery {
    AdPtr ad;  // null for events of the SDK itself
    std::function<void()> call;
  };

  Core(PlatformKind p, Log& l, SettableLocalClock* c) : platform(p), log(l), clock(c) {}

  const PlatformKind platform;
  Log& log;
  SettableLocalClock* const clock;

  mutable std::mutex mutex;
  std::condition_variable wake, idle;
  std::vector<Delivery> handed;      // given to the worker
  bool busy = false, stop = false;
  std::vector<std::function<void()>> actions;  // the main-thread executor's queue
  std::thread worker;

  // Main thread only (under the mutex where the worker could look).
  double now = 0;
  std::vector<Delivery> due;         // events to hand over at the next poll
  std::vector<AdPtr> loading;
  std::vector<AdPtr> banners;        // loaded and not destroyed
  AdPtr open;                        // the full-screen ad on screen
  double open_since = 0;
  std::uint64_t next_id = 1;
  std::array<int, kFormats> requested{}, shown{};
  RequestConfiguration config;
  bool init_requested = false, init_done = false;
  double init_due = kNever;
  std::function<void(const InitializationStatus&)> init_callback;
  std::vector<std::function<void(AppState)>> app_state_listeners;

  enum class Fill { always, never, pattern, random } fill = Fill::always;
  std::string pattern;
  std::size_t pattern_index = 0;
  std::mt19937 random{0};
  double fill_rate = 0.5;
  double load_delay = 1;

  bool shows() const { return platform == PlatformKind::android; }

  void run_worker() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return stop || !handed.empty(); });
      if (stop) return;
      std::vector<Delivery> batch;
      batch.swap(handed);
      for (Delivery& d : batch) {
        // An ad destroyed before its event came reports nothing.
        if (d.ad && d.ad->state == Ad::State::destroyed) continue;
        lock.unlock();
        d.call();
        lock.lock();
      }
      busy = false;
      idle.notify_all();
    }
  }

  bool next_fill() {
    switch (fill) {
      case Fill::always: return true;
      case Fill::never: return false;
      case Fill::pattern: return pattern[pattern_index++ % pattern.size()] == '1';
      case Fill::random: return std::uniform_real_distribution<double>(0, 1)(random) < fill_rate;
    }
    return false;
  }

  AdPtr make_ad(Format format, const std::string& unit) {
    auto ad = std::make_shared<Ad>();
    ad->format = format;
    ad->unit = unit;
    ad->id = next_id++;
    return ad;
  }

  // Caller holds the mutex.
  void start_load(const AdPtr& ad) {
    ++requested[static_cast<std::size_t>(ad->format)];
    ad->state = Ad::State::loading;
    ad->fills = next_fill();
    ad->due = shows() ? now + load_delay : kNever;
    std::erase(loading, ad);
    loading.push_back(ad);
  }

  template <class F>
  void emit(const AdPtr& ad, F call) {
    due.push_back({ad, std::function<void()>(std::move(call))});
  }

  void answer_load(const AdPtr& ad);
  void present(const AdPtr& ad);
  void pay(const AdPtr& ad);
  void finish_show(bool watched);
  void destroy(const AdPtr& ad) {
    std::lock_guard lock(mutex);
    if (ad->state == Ad::State::destroyed) return;
    if (open == ad) open.reset();
    ad->state = Ad::State::destroyed;
    std::erase(loading, ad);
    std::erase(banners, ad);
  }
};

namespace {

using Core = StandInAds::Core;
using State = Core::Ad::State;

void call_if(const std::function<void()>& f) {
  if (f) f();
}

class Banner : public BannerView {
 public:
  Banner(std::shared_ptr<Core> core, Core::AdPtr ad) : core_(std::move(core)), ad_(std::move(ad)) {}
  ~Banner() override { core_->destroy(ad_); }
  void load(const AdRequest&) override {
    std::lock_guard lock(core_->mutex);
    if (ad_->state != State::destroyed) core_->start_load(ad_);
  }
  void destroy() override { core_->destroy(ad_); }

 private:
  std::shared_ptr<Core> core_;
  Core::AdPtr ad_;
};

class Interstitial : public InterstitialAd {
 public:
  Interstitial(std::shared_ptr<Core> core, Core::AdPtr ad) : core_(std::move(core)), ad_(std::move(ad)) {}
  ~Interstitial() override { core_->destroy(ad_); }
  void set_events(Events events) override {
    std::lock_guard lock(core_->mutex);
    ad_->interstitial = std::move(events);
  }
  void load(const AdRequest&) override {
    std::lock_guard lock(core_->mutex);
    if (ad_->state != State::destroyed) core_->start_load(ad_);
  }
  bool is_loaded() const override {
    std::lock_guard lock(core_->mutex);
    return ad_->state == State::loaded;
  }
  void show() override {
    std::lock_guard lock(core_->mutex);
    if (ad_->state == State::loaded) core_->present(ad_);
  }
  void destroy() override { core_->destroy(ad_); }
  std::string describe() const override {
    std::lock_guard lock(core_->mutex);
    static constexpr const char* states[] = {"created", "loading", "loaded", "failed", "showing", "shown", "destroyed"};
    return "InterstitialAd #" + std::to_string(ad_->id) + " (" + ad_->unit + ", " +
           states[static_cast<int>(ad_->state)] + ")";
  }

 private:
  std::shared_ptr<Core> core_;
  Core::AdPtr ad_;
};

class Rewarded : public RewardedAd {
 public:
  Rewarded(std::shared_ptr<Core> core, Core::AdPtr ad) : core_(std::move(core)), ad_(std::move(ad)) {}
  ~Rewarded() override { core_->destroy(ad_); }
  void set_events(Events events) override {
    std::lock_guard lock(core_->mutex);
    ad_->rewarded = std::move(events);
  }
  void load(const AdRequest&) override {
    std::lock_guard lock(core_->mutex);
    if (ad_->state != State::destroyed) core_->start_load(ad_);
  }
  bool is_loaded() const override {
    std::lock_guard lock(core_->mutex);
    return ad_->state == State::loaded;
  }
  void show() override {
    std::lock_guard lock(core_->mutex);
    if (ad_->state == State::destroyed || !core_->shows()) return;
    if (ad_->state == State::loaded) {
      core_->present(ad_);
      return;
    }
    core_->emit(ad_, [f = ad_->rewarded.failed_to_show] {
      if (f) f(AdError{"The ad is not ready to be shown."});
    });
  }
  void destroy() override { core_->destroy(ad_); }

 private:
  std::shared_ptr<Core> core_;
  Core::AdPtr ad_;
};

// App-open and rewarded interstitial ads: handed over loaded, shown once.
template <class Base>
class FullScreen : public Base {
 public:
  FullScreen(std::shared_ptr<Core> core, Core::AdPtr ad) : core_(std::move(core)), ad_(std::move(ad)) {}
  ~FullScreen() override { core_->destroy(ad_); }
  void set_events(FullScreenEvents events) override {
    std::lock_guard lock(core_->mutex);
    ad_->full = std::move(events);
  }
  void destroy() override { core_->destroy(ad_); }

 protected:
  void show_with(std::function<void(const Reward&)> earned) {
    std::lock_guard lock(core_->mutex);
    if (ad_->state == State::destroyed || !core_->shows()) return;
    if (ad_->state == State::loaded) {
      ad_->on_earned = std::move(earned);
      core_->present(ad_);
      return;
    }
    core_->emit(ad_, [f = ad_->full.failed_to_present] {
      if (f) f(AdError{"The ad has already been shown."});
    });
  }
  std::shared_ptr<Core> core_;
  Core::AdPtr ad_;
};

class AppOpen : public FullScreen<AppOpenAd> {
 public:
  using FullScreen::FullScreen;
  void show() override { show_with({}); }
};

class RewardedInterstitial : public FullScreen<RewardedInterstitialAd> {
 public:
  using FullScreen::FullScreen;
  void show(std::function<void(const Reward&)> earned) override { show_with(std::move(earned)); }
};

}  // namespace

void Core::answer_load(const AdPtr& ad) {
  ad->due = kNever;
  const bool fills = ad->fills;
  ad->state = fills ? State::loaded : State::failed;
  const AdError no_fill{"No fill: the stand-in ads are set not to fill."};
  switch (ad->format) {
    case Format::banner:
      if (fills) banners.push_back(ad);
      break;
    case Format::interstitial:
      if (fills) emit(ad, [f = ad->interstitial.loaded] { call_if(f); });
      else emit(ad, [f = ad->interstitial.failed_to_load, no_fill] { if (f) f(no_fill); });
      break;
    case Format::rewarded:
      if (fills) emit(ad, [f = ad->rewarded.loaded] { call_if(f); });
      else emit(ad, [f = ad->rewarded.failed_to_load, no_fill] { if (f) f(no_fill); });
      break;
    case Format::app_open:
    case Format::rewarded_interstitial:
      break;  // answered by poll, which makes the handle
  }
}

void Core::present(const AdPtr& ad) {
  if (open) return;  // one full-screen ad at a time
  ad->state = State::showing;
  ad->earned = false;
  open = ad;
  open_since = now;
  ++shown[static_cast<std::size_t>(ad->format)];
  switch (ad->format) {
    case Format::interstitial: emit(ad, [f = ad->interstitial.opening] { call_if(f); }); break;
    case Format::rewarded: emit(ad, [f = ad->rewarded.opening] { call_if(f); }); break;
    case Format::app_open:
    case Format::rewarded_interstitial:
      emit(ad, [f = ad->full.presented] { call_if(f); });
      emit(ad, [f = ad->full.impression] { call_if(f); });
      emit(ad, [f = ad->full.paid] { if (f) f(AdValue{"USD", 1000}); });
      break;
    case Format::banner: break;
  }
}

void Core::pay(const AdPtr& ad) {
  ad->earned = true;
  const Reward reward{"walkthrough", 1};
  if (ad->format == Format::rewarded)
    emit(ad, [f = ad->rewarded.user_earned_reward, reward] { if (f) f(reward); });
  else
    emit(ad, [f = ad->on_earned, reward] { if (f) f(reward); });
}

// Caller holds the mutex; `open` is set.
void Core::finish_show(bool watched) {
  AdPtr ad = open;
  open.reset();
  const bool pays = ad->format == Format::rewarded || ad->format == Format::rewarded_interstitial;
  if (pays && watched && !ad->earned) pay(ad);
  ad->state = State::shown;
  switch (ad->format) {
    case Format::interstitial: emit(ad, [f = ad->interstitial.closed] { call_if(f); }); break;
    case Format::rewarded: emit(ad, [f = ad->rewarded.closed] { call_if(f); }); break;
    case Format::app_open:
    case Format::rewarded_interstitial: emit(ad, [f = ad->full.dismissed] { call_if(f); }); break;
    case Format::banner: break;
  }
}

// ---- the SDK -----------------------------------------------------------------------------------

const char* StandInAds::format_name(Format format) {
  static constexpr const char* names[] = {"banner", "interstitial", "rewarded", "rewarded_interstitial", "app_open"};
  return names[static_cast<int>(format)];
}

StandInAds::StandInAds(PlatformKind platform, Log& log, SettableLocalClock* clock)
    : core_(std::make_shared<Core>(platform, log, clock)) {
  core_->worker = std::thread([core = core_.get()] { core->run_worker(); });
}

StandInAds::~StandInAds() {
  {
    std::lock_guard lock(core_->mutex);
    core_->stop = true;
  }
  core_->wake.notify_all();
  core_->worker.join();
}

void StandInAds::set_ios_app_pause_on_background(bool) {}

void StandInAds::set_request_configuration(const RequestConfiguration& config) {
  std::lock_guard lock(core_->mutex);
  core_->config = config;
}

void StandInAds::initialize(std::function<void(const InitializationStatus&)> done) {
  std::lock_guard lock(core_->mutex);
  if (core_->init_requested) return;
  core_->init_requested = true;
  core_->init_callback = std::move(done);
  core_->init_due = core_->now + kInitDelay;
}

void StandInAds::subscribe_app_state(std::function<void(AppState)> changed) {
  std::lock_guard lock(core_->mutex);
  core_->app_state_listeners.push_back(std::move(changed));
}

void StandInAds::run_on_main_thread(std::function<void()> action) {
  std::lock_guard lock(core_->mutex);
  core_->actions.push_back(std::move(action));
}

std::shared_ptr<BannerView> StandInAds::create_banner(const std::string& unit_id, AdSize, int, int) {
  std::lock_guard lock(core_->mutex);
  return std::make_shared<Banner>(core_, core_->make_ad(Format::banner, unit_id));
}

std::shared_ptr<InterstitialAd> StandInAds::create_interstitial(const std::string& unit_id) {
  std::lock_guard lock(core_->mutex);
  return std::make_shared<Interstitial>(core_, core_->make_ad(Format::interstitial, unit_id));
}

std::shared_ptr<RewardedAd> StandInAds::create_rewarded(const std::string& unit_id) {
  std::lock_guard lock(core_->mutex);
  return std::make_shared<Rewarded>(core_, core_->make_ad(Format::rewarded, unit_id));
}

void StandInAds::load_app_open(const std::string& unit_id, ScreenOrientation, const AdRequest&,
                               LoadCallback<AppOpenAd> done) {
  std::lock_guard lock(core_->mutex);
  auto ad = core_->make_ad(Format::app_open, unit_id);
  ad->app_open_done = std::move(done);
  core_->start_load(ad);
}

void StandInAds::load_rewarded_interstitial(const std::string& unit_id, const AdRequest&,
                                            LoadCallback<RewardedInterstitialAd> done) {
  std::lock_guard lock(core_->mutex);
  auto ad = core_->make_ad(Format::rewarded_interstitial, unit_id);
  ad->rv_ita_done = std::move(done);
  core_->start_load(ad);
}

void StandInAds::open_ad_inspector(std::function<void(std::optional<AdError>)> closed) {
  std::lock_guard lock(core_->mutex);
  core_->emit(nullptr, [closed = std::move(closed)] {
    if (closed) closed(std::nullopt);
  });
}

void StandInAds::poll(double game_time) {
  Core& c = *core_;
  std::vector<std::function<void()>> actions;
  {
    std::unique_lock lock(c.mutex);
    c.idle.wait(lock, [&] { return !c.busy; });
    actions.swap(c.actions);
  }
  for (auto& action : actions) action();

  std::lock_guard lock(c.mutex);
  c.now = game_time;
  // A rewarded format pays when it has run to its end; it stays up until it is closed.
  if (c.open && !c.open->earned && c.now - c.open_since >= kRewardAfter - 1e-9 &&
      (c.open->format == Format::rewarded || c.open->format == Format::rewarded_interstitial))
    c.pay(c.open);
  if (c.init_due <= c.now) {
    c.init_due = kNever;
    c.init_done = true;
    c.emit(nullptr, [f = std::move(c.init_callback)] { if (f) f(InitializationStatus{}); });
  }
  std::vector<Core::AdPtr> answered;
  for (const auto& ad : c.loading)
    if (ad->due <= c.now) answered.push_back(ad);
  for (const auto& ad : answered) {
    std::erase(c.loading, ad);
    c.answer_load(ad);
    const AdError no_fill{"No fill: the stand-in ads are set not to fill."};
    if (ad->format == Format::app_open && ad->app_open_done) {
      std::shared_ptr<AppOpenAd> handle = ad->fills ? std::make_shared<AppOpen>(core_, ad) : nullptr;
      c.emit(nullptr, [f = std::move(ad->app_open_done), handle, fills = ad->fills, no_fill] {
        f(handle, fills ? std::nullopt : std::optional<AdError>(no_fill));
      });
    } else if (ad->format == Format::rewarded_interstitial && ad->rv_ita_done) {
      std::shared_ptr<RewardedInterstitialAd> handle =
          ad->fills ? std::make_shared<RewardedInterstitial>(core_, ad) : nullptr;
      c.emit(nullptr, [f = std::move(ad->rv_ita_done), handle, fills = ad->fills, no_fill] {
        f(handle, fills ? std::nullopt : std::optional<AdError>(no_fill));
      });
    }
  }
  if (c.due.empty()) return;
  for (auto& d : c.due) c.handed.push_back(std::move(d));
  c.due.clear();
  c.busy = true;
  c.wake.notify_all();
}

// ---- control -----------------------------------------------------------------------------------

void StandInAds::set_fill(bool fills) {
  std::lock_guard lock(core_->mutex);
  core_->fill = fills ? Core::Fill::always : Core::Fill::never;
}

bool StandInAds::set_fill_pattern(const std::string& bits) {
  if (bits.empty() || bits.find_first_not_of("01") != std::string::npos) return false;
  std::lock_guard lock(core_->mutex);
  core_->fill = Core::Fill::pattern;
  core_->pattern = bits;
  core_->pattern_index = 0;
  return true;
}

void StandInAds::set_fill_random(std::uint32_t seed, double fill_rate) {
  std::lock_guard lock(core_->mutex);
  core_->fill = Core::Fill::random;
  core_->random.seed(seed);
  core_->fill_rate = fill_rate;
}

void StandInAds::set_load_delay(double seconds) {
  std::lock_guard lock(core_->mutex);
  core_->load_delay = std::max(0.0, seconds);
}

void StandInAds::set_app_state(AppState state) {
  std::lock_guard lock(core_->mutex);
  for (const auto& listener : core_->app_state_listeners)
    core_->emit(nullptr, [listener, state] { listener(state); });
}

bool StandInAds::watch() {
  std::lock_guard lock(core_->mutex);
  if (!core_->open) return false;
  core_->finish_show(true);
  return true;
}

bool StandInAds::close() {
  std::lock_guard lock(core_->mutex);
  if (!core_->open) return false;
  core_->finish_show(false);
  return true;
}

int StandInAds::requested(Format format) const {
  std::lock_guard lock(core_->mutex);
  return core_->requested[static_cast<std::size_t>(format)];
}

int StandInAds::shown(Format format) const {
  std::lock_guard lock(core_->mutex);
  return core_->shown[static_cast<std::size_t>(format)];
}

std::string StandInAds::open_format() const {
  std::lock_guard lock(core_->mutex);
  return core_->open ? format_name(core_->open->format) : "none";
}

bool StandInAds::banner_showing() const {
  std::lock_guard lock(core_->mutex);
  return !core_->banners.empty();
}

// ---- the overlay ------------------------------------------------------------------------------

namespace {

constexpr Color kBackdrop{0.05f, 0.05f, 0.08f, 0.92f};
constexpr Color kCard{0.97f, 0.96f, 0.92f, 1};
constexpr Color kInk{0.12f, 0.12f, 0.14f, 1};
constexpr Color kTag{0.95f, 0.72f, 0.15f, 1};
constexpr Color kButton{0.22f, 0.42f, 0.72f, 1};
constexpr Color kMuted{0.55f, 0.55f, 0.58f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Rect kCardRect{-450, -260, 900, 520};
constexpr Rect kCloseRect{270, 180, 160, 60};
constexpr Rect kBannerRect{-640, 310, 320, 50};

DrawItem rect_item(const Rect& r, Color c) {
  DrawItem item;
  item.kind = DrawItem::Kind::rect;
  item.local = r;
  item.color = c;
  return item;
}

DrawItem text_item(const Rect& r, std::string text, float size, Color c) {
  DrawItem item;
  item.kind = DrawItem::Kind::text;
  item.local = r;
  item.text = std::move(text);
  item.font_size = size;
  item.color = c;
  return item;
}

const char* card_title(Format format) {
  switch (format) {
    case Format::interstitial: return "Interstitial";
    case Format::rewarded: return "Rewarded ad";
    case Format::rewarded_interstitial: return "Rewarded interstitial";
    case Format::app_open: return "App open ad";
    case Format::banner: break;
  }
  return "";
}

bool pays(Format format) { return format == Format::rewarded || format == Format::rewarded_interstitial; }

}  // namespace

void StandInAds::emit_draw(std::vector<DrawItem>& out) {
  std::lock_guard lock(core_->mutex);
  const Core& c = *core_;
  if (!c.shows()) return;
  if (!c.banners.empty()) {
    out.push_back(rect_item(kBannerRect, kTag));
    out.push_back(rect_item({kBannerRect.x + 3, kBannerRect.y + 3, kBannerRect.w - 6, kBannerRect.h - 6}, kCard));
    out.push_back(text_item(kBannerRect, "TEST AD  banner 320x50", 20, kInk));
  }
  if (!c.open) return;
  const Format format = c.open->format;
  const double elapsed = c.now - c.open_since;
  out.push_back(rect_item({-700, -400, 1400, 800}, kBackdrop));
  out.push_back(rect_item(kCardRect, kCard));
  out.push_back(rect_item({-430, 190, 170, 50}, kTag));
  out.push_back(text_item({-430, 190, 170, 50}, "TEST AD", 26, kInk));
  out.push_back(text_item({-400, 60, 800, 80}, card_title(format), 48, kInk));
  out.push_back(text_item({-400, -20, 800, 50}, "A stand-in ad: no ads network, nothing real is shown.", 24, kInk));
  if (pays(format)) {
    const float done = static_cast<float>(std::clamp(elapsed / kRewardAfter, 0.0, 1.0));
    const Rect bar{-350, -140, 700, 28};
    out.push_back(rect_item(bar, kMuted));
    out.push_back(rect_item({bar.x, bar.y, bar.w * done, bar.h}, kButton));
    const int left = static_cast<int>(std::ceil(kRewardAfter - elapsed));
    out.push_back(text_item({-400, -220, 800, 50},
                            c.open->earned ? "Reward earned" : "Reward in " + std::to_string(left) + " s", 26, kInk));
    out.push_back(rect_item(kCloseRect, kButton));
    out.push_back(text_item(kCloseRect, "Close", 26, kWhite));
  } else if (elapsed < kCloseAfter) {
    const int left = static_cast<int>(std::ceil(kCloseAfter - elapsed));
    out.push_back(text_item(kCloseRect, "Close in " + std::to_string(left), 24, kMuted));
  } else {
    out.push_back(rect_item(kCloseRect, kButton));
    out.push_back(text_item(kCloseRect, "Close", 26, kWhite));
  }
}

bool StandInAds::take_input(const InputState& input, Vec2 world) {
  bool close_now = false;
  {
    std::lock_guard lock(core_->mutex);
    const Core& c = *core_;
    if (!c.shows() || !c.open) return false;
    const bool can_close = pays(c.open->format) || c.now - c.open_since >= kCloseAfter;
    close_now = input.released && can_close && kCloseRect.contains(world);
  }
  if (close_now) close();
  return true;
}

// ---- scripts -----------------------------------------------------------------------------------

namespace {

bool parse_double(const std::string& text, double& out) {
  const char* b = text.data() + (text.starts_with('+') ? 1 : 0);
  const char* e = text.data() + text.size();
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e && std::isfinite(out);
}

}  // namespace

bool StandInAds::command(const std::vector<std::string>& w, std::string& problem) {
  const auto is = [&](std::initializer_list<const char*> words) {
    if (w.size() != words.size()) return false;
    std::size_t i = 0;
    for (const char* word : words) {
      if (*word && w[i] != word) return false;
      ++i;
    }
    return true;
  };
  double number = 0;
  if (is({"fill", "on"})) { set_fill(true); return true; }
  if (is({"fill", "off"})) { set_fill(false); return true; }
  if (is({"fill", "pattern", ""})) {
    if (set_fill_pattern(w[2])) return true;
    problem = "ads fill pattern needs digits 0 and 1 (1 fills), not " + w[2];
    return false;
  }
  if (is({"fill", "seed", "", ""})) {
    double seed = 0;
    if (parse_double(w[2], seed) && seed >= 0 && seed == std::floor(seed) && parse_double(w[3], number) &&
        number >= 0 && number <= 100) {
      set_fill_random(static_cast<std::uint32_t>(seed), number / 100);
      return true;
    }
    problem = "ads fill seed needs a seed and a fill rate in percent";
    return false;
  }
  if (is({"delay", ""})) {
    if (parse_double(w[1], number) && number >= 0) {
      set_load_delay(number);
      return true;
    }
    problem = "ads delay needs SECONDS";
    return false;
  }
  if (is({"watch"}) || is({"close"})) {
    if (w[0] == "watch" ? watch() : close()) return true;
    problem = "expected an open ad but found none";
    return false;
  }
  if (is({"app", "background"}) || is({"app", "foreground"})) {
    set_app_state(w[1] == "background" ? AppState::background : AppState::foreground);
    return true;
  }
  if (is({"clock", ""})) {
    if (!core_->clock) {
      problem = "this build's local clock cannot be moved";
      return false;
    }
    if (parse_double(w[1], number)) {
      core_->clock->advance(number);
      return true;
    }
    problem = "ads clock needs +SECONDS";
    return false;
  }
  problem = "unknown ads command (fill on|off|pattern BITS|seed N PERCENT, delay S, watch, close, "
            "app background|foreground, clock +S)";
  return false;
}

void StandInAds::add_state_fields(StateFields& fields) const {
  for (int i = 0; i < kFormats; ++i) {
    const auto format = static_cast<Format>(i);
    fields.add(std::string("ads_requested_") + format_name(format), [this, format] { return Json(requested(format)); });
    fields.add(std::string("ads_shown_") + format_name(format), [this, format] { return Json(shown(format)); });
  }
  fields.add("ads_open", [this] { return Json(open_format()); });
  fields.add("ads_banner", [this] { return Json(banner_showing()); });
}

const RequestConfiguration& StandInAds::request_configuration() const { return core_->config; }

bool StandInAds::initialized() const {
  std::lock_guard lock(core_->mutex);
  return core_->init_done;
}

}  // namespace corv
