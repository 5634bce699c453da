#pragma once
// The ads SDK of the Android app: each call goes to the Java class NativeAds, which hands it to the
// AdsProvider the app installed (the maker's ads SDK, or the stand-in that has none). The provider's
// reports come back through NativeAds.onEvent, on any thread, and reach the game's callbacks on the
// main loop, in poll().
#include <memory>

#include "platform/base/log.h"
#include "platform/services/ads_sdk.h"

namespace corv::android {

class JniAds : public AdsSdk {
 public:
  // Needs an attached VM (android::attach).
  explicit JniAds(Log& log);
  ~JniAds() override;
  JniAds(const JniAds&) = delete;
  JniAds& operator=(const JniAds&) = delete;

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

  // The ads made here that Java may still report on.
  struct Registry;

 private:
  std::shared_ptr<Registry> registry_;
};

}  // namespace corv::android
