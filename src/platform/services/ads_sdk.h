#pragma once
// The mobile ads SDK as the game uses it: request configuration, start-up, the app-state notifier, the
// main-thread executor, requests with keywords, five ad formats and the ad inspector.
//
// Threading: every callback and event below may run on a thread of the SDK, not on the main loop.
// Such code must do nothing but hand work to run_on_main_thread, whose actions run on the main loop
// during a following frame (from poll, which the engine calls once per frame).
//
// Ad handles are shared: the game keeps them, an event holds none. destroy() removes the ad (it shows
// and reports nothing after that); dropping the last reference destroys it too.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corv {

enum class AppState { background, foreground };
// "Background" or "Foreground".
const char* app_state_name(AppState state);

struct AdError {
  std::string message;
};

struct AdRequest {
  std::vector<std::string> keywords;
};

class AdRequestBuilder {
 public:
  AdRequestBuilder& add_keyword(std::string keyword) {
    request_.keywords.push_back(std::move(keyword));
    return *this;
  }
  AdRequest build() const { return request_; }

 private:
  AdRequest request_;
};

// Child-directed treatment: the SDK's "unspecified".
inline constexpr int kChildDirectedUnspecified = -1;

struct RequestConfiguration {
  int tag_for_child_directed_treatment = kChildDirectedUnspecified;
  std::vector<std::string> test_device_ids;
};

class RequestConfigurationBuilder {
 public:
  RequestConfigurationBuilder& set_tag_for_child_directed_treatment(int tag) {
    config_.tag_for_child_directed_treatment = tag;
    return *this;
  }
  RequestConfigurationBuilder& set_test_device_ids(std::vector<std::string> ids) {
    config_.test_device_ids = std::move(ids);
    return *this;
  }
  RequestConfiguration build() const { return config_; }

 private:
  RequestConfiguration config_;
};

struct InitializationStatus {
  bool ready = true;
};

struct AdSize {
  int width = 320, height = 50;
};
inline constexpr AdSize kBannerSize{320, 50};

enum class ScreenOrientation { landscape, portrait };

struct AdValue {
  std::string currency_code;
  std::int64_t value = 0;  // in millionths of the currency unit
};

struct Reward {
  std::string type;
  double amount = 0;
};

class BannerView {
 public:
  virtual ~BannerView() = default;
  // Shows itself once loaded.
  virtual void load(const AdRequest& request) = 0;
  virtual void destroy() = 0;
};

class InterstitialAd {
 public:
  struct Events {
    std::function<void()> loaded;
    std::function<void(const AdError&)> failed_to_load;
    std::function<void()> opening;
    std::function<void()> closed;
  };
  virtual ~InterstitialAd() = default;
  virtual void set_events(Events events) = 0;
  virtual void load(const AdRequest& request) = 0;
  virtual bool is_loaded() const = 0;
  virtual void show() = 0;
  virtual void destroy() = 0;
  // A short text form for log lines.
  virtual std::string describe() const = 0;
};

class RewardedAd {
 public:
  struct Events {
    std::function<void()> loaded;
    std::function<void(const AdError&)> failed_to_load;
    std::function<void()> opening;
    std::function<void(const AdError&)> failed_to_show;
    // Only after the ad was watched to its end.
    std::function<void(const Reward&)> user_earned_reward;
    // After every show, watched or not.
    std::function<void()> closed;
  };
  virtual ~RewardedAd() = default;
  virtual void set_events(Events events) = 0;
  virtual void load(const AdRequest& request) = 0;
  virtual bool is_loaded() const = 0;
  virtual void show() = 0;
  virtual void destroy() = 0;
};

// Events of the two formats loaded through a callback (app-open, rewarded interstitial).
struct FullScreenEvents {
  std::function<void()> dismissed;
  std::function<void(const AdError&)> failed_to_present;
  std::function<void()> presented;
  std::function<void()> impression;
  std::function<void(const AdValue&)> paid;
};

class RewardedInterstitialAd {
 public:
  virtual ~RewardedInterstitialAd() = default;
  virtual void set_events(FullScreenEvents events) = 0;
  // `earned` runs only after the ad was watched to its end.
  virtual void show(std::function<void(const Reward&)> earned) = 0;
  virtual void destroy() = 0;
};

class AppOpenAd {
 public:
  virtual ~AppOpenAd() = default;
  virtual void set_events(FullScreenEvents events) = 0;
  virtual void show() = 0;
  virtual void destroy() = 0;
};

class AdsSdk {
 public:
  template <class Ad>
  using LoadCallback = std::function<void(std::shared_ptr<Ad> ad, std::optional<AdError> error)>;

  virtual ~AdsSdk() = default;

  virtual void set_ios_app_pause_on_background(bool pause) = 0;
  // Applies to every later request.
  virtual void set_request_configuration(const RequestConfiguration& config) = 0;
  // `done` runs once, when the SDK is ready.
  virtual void initialize(std::function<void(const InitializationStatus&)> done) = 0;
  // Called with every change of the application's state.
  virtual void subscribe_app_state(std::function<void(AppState)> changed) = 0;
  // Thread-safe: runs `action` on the main loop during a following frame.
  virtual void run_on_main_thread(std::function<void()> action) = 0;

  // Banner of `size` at (x, y) screen points from the top-left corner.
  virtual std::shared_ptr<BannerView> create_banner(const std::string& unit_id, AdSize size, int x, int y) = 0;
  virtual std::shared_ptr<InterstitialAd> create_interstitial(const std::string& unit_id) = 0;
  virtual std::shared_ptr<RewardedAd> create_rewarded(const std::string& unit_id) = 0;
  // The callback gets the loaded ad, or an error.
  virtual void load_app_open(const std::string& unit_id, ScreenOrientation orientation, const AdRequest& request,
                             LoadCallback<AppOpenAd> done) = 0;
  virtual void load_rewarded_interstitial(const std::string& unit_id, const AdRequest& request,
                                          LoadCallback<RewardedInterstitialAd> done) = 0;
  // `closed` gets an error, or none when the inspector opened.
  virtual void open_ad_inspector(std::function<void(std::optional<AdError>)> closed) = 0;

  // Main loop only, once per frame (the engine calls it): runs the executor's actions. `game_time` is
  // the scene's time in seconds.
  virtual void poll(double game_time) = 0;
  // Main loop only: true when no action, event or answer is waiting to be delivered by a later poll.
  virtual bool settled() const { return true; }
};

}  // namespace corv
