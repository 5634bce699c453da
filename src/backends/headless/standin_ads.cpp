/*
 * Simulates an ads SDK by moving ads through states in a shared Core and queueing their callbacks.
 * A load waits in `loading` until poll finds its time has come; poll then answers it and, like
 * show and close, adds the callbacks to `due`. Poll ends by moving `due` to `handed`, which the
 * worker, or poll itself without threads, delivers. Ad handles and the SDK object share one Core
 * and lock its mutex around state changes, while callbacks and executor actions run with it
 * released so that they can call back in.
 */
#include "backends/headless/standin_ads.h"

#include <algorithm>
#include <string>

#include "backends/headless/standin_ads_core.h"
#include "platform/base/log.h"

namespace corv {

namespace {

using Format = StandInAds::Format;
using Core = StandInAds::Core;
// Infinity means nothing is scheduled: a `due <= now` test stays false for any finite time, so no
// separate flag is needed.
constexpr double kNever = Core::kNever;
constexpr double kInitDelay = 0.1;
using State = Core::Ad::State;

// Events the game left unset are skipped; calling an empty std::function would throw.
void call_if(const std::function<void()>& f) {
  if (f) f();
}

// A banner reports no events; a filled load just adds it to the core's `banners`. A reload does
// not take out the earlier entry, so an ad may be listed twice. That works because readers only
// test whether the list is empty and destroy erases every copy.
class Banner : public BannerView {
 public:
  Banner(std::shared_ptr<Core> core, Core::AdPtr ad) : core_(std::move(core)), ad_(std::move(ad)) {}
  ~Banner() override { core_->destroy(ad_); }
  void load(const AdRequest&) override {
    std::lock_guard lock(core_->mutex);
    if (ad_->state != State::destroyed) core_->start_load(ad_);
  }
  // Takes the core's mutex itself, so call it without the mutex held. A second call, such as the
  // one from the destructor, finds the state already destroyed and does nothing.
  void destroy() override { core_->destroy(ad_); }

 private:
  std::shared_ptr<Core> core_;
  Core::AdPtr ad_;
};

class Interstitial : public InterstitialAd {
 public:
  Interstitial(std::shared_ptr<Core> core, Core::AdPtr ad) : core_(std::move(core)), ad_(std::move(ad)) {}
  ~Interstitial() override { core_->destroy(ad_); }
  // Emitted events carry their own copy of the callback, so a new set applies to events raised
  // from now on; those already queued still call the old ones.
  void set_events(Events events) override {
    std::lock_guard lock(core_->mutex);
    ad_->interstitial = std::move(events);
  }
  void load(const AdRequest&) override {
    std::lock_guard lock(core_->mutex);
    // Loading again while a load is under way restarts the delay and draws a new fill result;
    // start_load keeps a single entry per ad in `loading`.
    if (ad_->state != State::destroyed) core_->start_load(ad_);
  }
  bool is_loaded() const override {
    std::lock_guard lock(core_->mutex);
    return ad_->state == State::loaded;
  }
  void show() override {
    std::lock_guard lock(core_->mutex);
    // An interstitial that is not loaded ignores the call without an event, unlike the rewarded
    // ad, which reports failed_to_show.
    if (ad_->state == State::loaded) core_->present(ad_);
  }
  void destroy() override { core_->destroy(ad_); }
  std::string describe() const override {
    std::lock_guard lock(core_->mutex);
    // Indexed by the numeric value of State, so the order must follow that enum.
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
    // Where the platform shows no ads, this returns before the error event: the game gets neither
    // a show nor a failure.
    if (ad_->state == State::destroyed || !core_->shows()) return;
    if (ad_->state == State::loaded) {
      core_->present(ad_);
      return;
    }
    // The callback is copied under the mutex because it is later called with the mutex released,
    // when set_events may be replacing the original.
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
  // Shared show path. The ad is already loaded when the game gets its handle, so any other state
  // that reaches the error means an earlier show. If present refuses because another ad is open,
  // this one stays loaded and can be shown later, with the callback given then.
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
  // No reward callback is needed: pay is called only for the two rewarded formats.
  void show() override { show_with({}); }
};

class RewardedInterstitial : public FullScreen<RewardedInterstitialAd> {
 public:
  using FullScreen::FullScreen;
  void show(std::function<void(const Reward&)> earned) override { show_with(std::move(earned)); }
};

}  // namespace

// Caller holds the mutex and has already taken the ad out of `loading`. The result was drawn in
// start_load, so changing the fill setting during the delay does not alter this answer.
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

// Caller holds the mutex and has checked that the ad is loaded. A refusal changes no state and
// raises no event, so the ad can still be shown once the open one is gone.
void Core::present(const AdPtr& ad) {
  if (open) {  // one full-screen ad at a time
    log.debug(std::string("stand-in ads: the ") + format_name(open->format) + " is on screen; the " +
              format_name(ad->format) + " is not shown");
    return;
  }
  ad->state = State::showing;
  // One handle can be loaded and shown again. Without this reset, an ad that paid in its first
  // show would still count as paid, and the second show would give no reward.
  ad->earned = false;
  open = ad;
  open_since = now;
  ++shown[static_cast<std::size_t>(ad->format)];
  switch (ad->format) {
    case Format::interstitial: emit(ad, [f = ad->interstitial.opening] { call_if(f); }); break;
    case Format::rewarded: emit(ad, [f = ad->rewarded.opening] { call_if(f); }); break;
    case Format::app_open:
    case Format::rewarded_interstitial:
      // The queue keeps its order, so the game sees presented, then impression, then paid.
      emit(ad, [f = ad->full.presented] { call_if(f); });
      emit(ad, [f = ad->full.impression] { call_if(f); });
      emit(ad, [f = ad->full.paid] { if (f) f(AdValue{"USD", 1000}); });
      break;
    case Format::banner: break;
  }
}

// Both callers first check that the format pays and that `earned` is false. Setting it here limits
// a show to one reward, whether it comes from the elapsed time in poll or from watch.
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
  // Keeps the ad alive after `open` is reset, which may have been the last other reference.
  AdPtr ad = open;
  open.reset();
  const bool pays = ad->format == Format::rewarded || ad->format == Format::rewarded_interstitial;
  // The reward is queued before the closing event, so the game hears of it first. For a rewarded
  // ad at 4 s, watch gives reward then closed, and close gives closed alone. At 12 s, once poll
  // has paid, both give closed alone.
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
  // Indexed by the numeric value of Format, so the order must follow that enum. The names also end
  // up in the state fields and in open_format.
  static constexpr const char* names[] = {"banner", "interstitial", "rewarded", "rewarded_interstitial", "app_open"};
  return names[static_cast<int>(format)];
}

StandInAds::StandInAds(PlatformKind platform, Log& log, SettableLocalClock* clock, Delivery delivery)
    : core_(std::make_shared<Core>(platform, log, clock, delivery == Delivery::worker_thread)) {
  // A raw pointer is enough, since the destructor joins the worker before it lets go of core_.
  if (core_->threaded) core_->worker = std::thread([core = core_.get()] { core->run_worker(); });
}

StandInAds::~StandInAds() {
  if (!core_->threaded) return;
  {
    std::lock_guard lock(core_->mutex);
    // Set under the mutex so that the worker cannot miss it between testing its condition and
    // going to sleep. A batch already being delivered is finished first; one not yet begun is
    // dropped.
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

// The first call wins; a later one returns and its callback is never called. Initialization
// completes on every platform, even where no ads are shown. Called when `now` is 2.0, it is due at
// 2.1 and is answered by the first poll at or after that time.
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

// May be called from an event callback on the worker, because the mutex is released during
// delivery.
void StandInAds::run_on_main_thread(std::function<void()> action) {
  std::lock_guard lock(core_->mutex);
  core_->actions.push_back(std::move(action));
}

// Size and position are ignored, as the overlay draws its strip at a fixed place. Nothing is
// requested until load is called on the handle.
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
  // No handle exists yet, so the callback travels with the ad, which `loading` keeps alive until
  // poll answers. On a platform without ads it stays there unanswered.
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
  // A null ad marks an event of the SDK itself, which delivery does not skip for a destroyed ad.
  core_->emit(nullptr, [closed = std::move(closed)] {
    if (closed) closed(std::nullopt);
  });
}

bool StandInAds::settled() const {
  const Core& c = *core_;
  std::lock_guard lock(c.mutex);
  // An open rewarded ad that has not paid still has an event coming as time passes. Other open ads
  // wait only for someone to close them, so they count as settled.
  const bool paying = c.open && !c.open->earned &&
                      (c.open->format == Format::rewarded || c.open->format == Format::rewarded_interstitial);
  // An ad that never answers (a platform without ads) waits for nothing.
  const bool answering = std::any_of(c.loading.begin(), c.loading.end(), [](const Core::AdPtr& ad) {
    return ad->due != Core::kNever;
  });
  return !c.busy && c.actions.empty() && c.handed.empty() && c.due.empty() && !answering &&
         c.init_due == Core::kNever && !paying;
}

void StandInAds::poll(double game_time) {
  Core& c = *core_;
  std::vector<std::function<void()>> actions;
  {
    std::unique_lock lock(c.mutex);
    // Without a worker `busy` is never set, so this does not wait.
    c.idle.wait(lock, [&] { return !c.busy; });
    // Taken out in one go and run unlocked, since an action may call load or show, which lock the
    // mutex. Actions queued meanwhile wait for the next poll.
    actions.swap(c.actions);
  }
  for (auto& action : actions) action();

  std::unique_lock lock(c.mutex);
  // Moved forward only after the actions, so a load started by one counts from the previous poll's
  // time. With that at 3.0 and a delay of 1 s, it is due at 4.0 even if this poll is at 3.2.
  c.now = game_time;
  // A rewarded format pays when it has run to its end; it stays up until it is closed.
  if (c.open && !c.open->earned && c.now - c.open_since >= kRewardAfter - 1e-9 &&
      (c.open->format == Format::rewarded || c.open->format == Format::rewarded_interstitial))
    c.pay(c.open);
  if (c.init_due <= c.now) {
    // Cleared so that the callback is queued once and settled stops waiting for it.
    c.init_due = kNever;
    c.init_done = true;
    c.emit(nullptr, [f = std::move(c.init_callback)] { if (f) f(InitializationStatus{}); });
  }
  // Collected first because erasing from `loading` inside a loop over it would invalidate the
  // iterators. Ads due together are answered in the order their loads began.
  std::vector<Core::AdPtr> answered;
  for (const auto& ad : c.loading)
    if (ad->due <= c.now) answered.push_back(ad);
  for (const auto& ad : answered) {
    std::erase(c.loading, ad);
    c.answer_load(ad);
    const AdError no_fill{"No fill: the stand-in ads are set not to fill."};
    // These two formats create their handle here, at the answer, because it needs the shared
    // core_. A fill passes the handle and no error; otherwise the handle is null and the error is
    // set.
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
  // With nothing to deliver, the worker is not woken and `busy` stays false.
  if (c.due.empty()) return;
  for (auto& d : c.due) c.handed.push_back(std::move(d));
  c.due.clear();
  if (!c.threaded) {
    // Events raised by these callbacks go to `due`, which is already emptied, and so wait for the
    // next poll.
    c.deliver(lock);
    return;
  }
  // Set here and not by the worker, so the next poll waits even if the worker has not woken by
  // then.
  c.busy = true;
  c.wake.notify_all();
}

// ---- control -----------------------------------------------------------------------------------

void StandInAds::set_fill(bool fills) {
  std::lock_guard lock(core_->mutex);
  core_->fill = fills ? Core::Fill::always : Core::Fill::never;
}

bool StandInAds::set_fill_pattern(const std::string& bits) {
  // An empty pattern is refused because next_fill takes its index modulo the pattern's length.
  // With "101", successive loads fill, fail, fill, and then start over with fill.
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
  // Seeding restarts the sequence, so the same seed and rate give the same results for the same
  // order of loads. The rate is a share from 0 to 1.
  core_->random.seed(seed);
  core_->fill_rate = fill_rate;
}

void StandInAds::set_load_delay(double seconds) {
  std::lock_guard lock(core_->mutex);
  // Applies to loads started from now on; negative values become 0, which means an answer at the
  // next poll.
  core_->load_delay = std::max(0.0, seconds);
}

void StandInAds::set_app_state(AppState state) {
  std::lock_guard lock(core_->mutex);
  // Each listener gets its own queued event and hears of the change when a later poll hands it
  // over.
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

const RequestConfiguration& StandInAds::request_configuration() const { return core_->config; }

bool StandInAds::initialized() const {
  std::lock_guard lock(core_->mutex);
  // True from the poll that queues the callback, so it can be true shortly before the game's
  // callback has run.
  return core_->init_done;
}

}  // namespace corv
