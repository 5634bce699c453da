#pragma once
// The stand-in ads SDK's shared state: the ads, the worker and its hand-over, the executor's queue and
// the fill settings. Shared with the ad handles, which may outlive the SDK object.
#include <array>
#include <condition_variable>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "backends/headless/standin_ads.h"

namespace corv {

class Log;
class SettableLocalClock;

struct StandInAds::Core {
  using Format = StandInAds::Format;
  static constexpr double kNever = std::numeric_limits<double>::infinity();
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

  Core(PlatformKind p, Log& l, SettableLocalClock* c, bool t) : platform(p), log(l), clock(c), threaded(t) {}

  const PlatformKind platform;
  Log& log;
  SettableLocalClock* const clock;
  const bool threaded;  // false: events are delivered on the main loop, at the end of poll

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
      deliver(lock);
      busy = false;
      idle.notify_all();
    }
  }

  // Delivers what was handed over; `lock` holds the mutex, which is released around each call.
  void deliver(std::unique_lock<std::mutex>& lock) {
    std::vector<Delivery> batch;
    batch.swap(handed);
    for (Delivery& d : batch) {
      // An ad destroyed before its event came reports nothing.
      if (d.ad && d.ad->state == Ad::State::destroyed) continue;
      lock.unlock();
      d.call();
      lock.lock();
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

}  // namespace corv
