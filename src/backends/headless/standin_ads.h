#pragma once
// Our stand-in for the mobile ads SDK. No network: whether a load fills is configured (always, never,
// a cycled pattern, or seeded random), and each load answers after a delay of game time. Every event
// and callback is delivered on a worker thread, as a real SDK may do, so game code must go through
// run_on_main_thread. Rewards come only when a rewarded ad has run to its end.
//
// On Android the open ad is drawn as an overlay (banner strip, full-screen card with a close control
// after a countdown, rewarded card with a progress bar), labelled as a test ad. On other platforms
// every call is accepted, nothing is shown and no load answers.
//
// Frames: poll() first waits for the worker to finish the events handed to it in the previous frame
// (it had a whole frame), runs the executor's actions, then hands over the events now due. So an
// event found due in frame N reaches the game's main loop in frame N+1, every run alike.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/scripted_ads.h"
#include "platform/services/ads_sdk.h"
#include "platform/services/app_services.h"
#include "platform/services/overlay.h"

namespace corv {

class Log;
class SettableLocalClock;

class StandInAds : public AdsSdk, public Overlay, public ScriptedAds {
 public:
  enum class Format { banner, interstitial, rewarded, rewarded_interstitial, app_open };
  static constexpr int kFormats = 5;
  static const char* format_name(Format format);

  // Seconds before a full-screen card offers its close control, and a rewarded ad's length.
  static constexpr double kCloseAfter = 5;
  static constexpr double kRewardAfter = 10;

  // Where events are delivered: on a worker thread, or (for builds without threads) on the main
  // loop at the end of poll, so that their executor actions still run in the next frame.
  enum class Delivery { worker_thread, main_loop };

  // `clock` (may be null) is the local clock that `ads clock` moves.
  StandInAds(PlatformKind platform, Log& log, SettableLocalClock* clock = nullptr,
             Delivery delivery = Delivery::worker_thread);
  ~StandInAds() override;
  StandInAds(const StandInAds&) = delete;
  StandInAds& operator=(const StandInAds&) = delete;

  // AdsSdk.
  void set_ios_app_pause_on_background(bool pause) override;
  void set_request_configuration(const RequestConfiguration& config) override;
  void initialize(std::function<void(const InitializationStatus&)> done) override;
  void subscribe_app_state(std::function<void(AppState)> changed) override;
  void run_on_main_thread(std::function<void()> action) override;
  std::shared_ptr<BannerView> create_banner(const std::string& unit_id, AdSize size, int x, int y) override;
  std::shared_ptr<InterstitialAd> create_interstitial(const std::string& unit_id) override;
  std::shared_ptr<RewardedAd> create_rewarded(const std::string& unit_id) override;
  void load_app_open(const std::string& unit_id, ScreenOrientation orientation, const AdRequest& request,
                     LoadCallback<AppOpenAd> done) override;
  void load_rewarded_interstitial(const std::string& unit_id, const AdRequest& request,
                                  LoadCallback<RewardedInterstitialAd> done) override;
  void open_ad_inspector(std::function<void(std::optional<AdError>)> closed) override;
  void poll(double game_time) override;
  bool settled() const override;

  // Overlay (drawn on Android only).
  void emit_draw(DrawItems& out) override;
  bool take_input(const InputState& input, Vec2 world) override;

  // ScriptedAds: fill on|off | fill pattern BITS | fill seed N PERCENT | delay SECONDS | watch | close |
  // app background|foreground | clock +SECONDS.
  bool command(const std::vector<std::string>& words, std::string& problem) override;
  void add_state_fields(StateFields& fields) const override;

  // Control.
  void set_fill(bool fills);
  // '1' fills, '0' does not; cycled over the loads from now on. False when `bits` is not such a text.
  bool set_fill_pattern(const std::string& bits);
  void set_fill_random(std::uint32_t seed, double fill_rate);
  void set_load_delay(double seconds);
  void set_app_state(AppState state);
  // Lets the open full-screen ad run to its end (a rewarded one pays) and closes it; false when none is open.
  bool watch();
  // Closes the open full-screen ad now (a rewarded one that has not ended pays nothing).
  bool close();

  // What happened so far.
  int requested(Format format) const;
  int shown(Format format) const;
  std::string open_format() const;  // the full-screen ad on screen, "none" when none
  bool banner_showing() const;
  const RequestConfiguration& request_configuration() const;
  bool initialized() const;

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace corv
