#pragma once
// The advertising controller: starts the mobile ads SDK, requests and shows the banner, the paced
// interstitial, the app-open ad, the rewarded ad and the rewarded interstitial that pay for the
// walkthrough video, and opens the rating and quit dialogs. Every SDK event is handed to the main loop
// through the SDK's main-thread executor before any of this code runs.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/scene/component.h"
#include "platform/services/ads_sdk.h"
#include "platform/services/local_clock.h"

namespace corv {

class Global;

class EMP_Script : public Component {
 public:
  // Class-wide fields: one instance per running game.
  struct Shared {
    std::string app_open_id, banner_id, interestial_id, interestial_RV_id, Rewarded_video_id;
    bool ad_value = true;
    bool walkthrough_enabled = false;
    bool Walthrough_Ad_Ready = false;
    class Global* Global = nullptr;
  };
  static Shared& shared(Scene& scene);
  Shared& S() const { return shared(scene()); }

  // How long a loaded app-open ad may still be shown, in seconds.
  static constexpr double APPOPEN_TIMEOUT = 4 * 60 * 60;
  // The interstitial's retry after a failed load: first delay, doubled per failure up to the cap.
  static constexpr double kRetryFirst = 1;
  static constexpr double kRetryCap = 64;

  double appOpenExpireTime = 0;  // local clock, seconds
  std::shared_ptr<AppOpenAd> appOpenAd;
  bool isShowingAppOpenAd = false;
  std::shared_ptr<BannerView> bannerView;
  std::shared_ptr<InterstitialAd> interstitial;
  std::shared_ptr<RewardedAd> rewardedAd;
  std::shared_ptr<RewardedInterstitialAd> rewardedInterstitialAd;

  // Set in the scene; the defaults are the ads network's sample (test) units.
  std::string android_app_open_ad = "ca-app-pub-3940256099942544/9257395921";
  std::string android_bta_ad = "ca-app-pub-3940256099942544/6300978111";
  std::string android_ita_ad = "ca-app-pub-3940256099942544/1033173712";
  std::string android_RV_ad = "ca-app-pub-3940256099942544/5224354917";
  std::string android_ita_RV_ad = "ca-app-pub-3940256099942544/5354046379";
  std::string ios_app_open_ad, IOS_bta_ad, IOS_ita_ad, IOS_RV_ad, IOS_ita_RV_ad;

  EMP_Script() = default;
  EMP_Script(const EMP_Script& other);
  ~EMP_Script() override;

  void on_create() override;
  void on_start() override;
  void on_destroy() override;

  // Banner.
  void ShowBannerAds();
  void RequestBanner();
  void Hide_Banner_Ad();
  // Interstitial and its pacing after solved puzzles.
  void RequestInterstitial();
  void ShowInterestialAds();
  void Destroy_Interstitial_Ad();
  void ita_mid_call();
  void final_app_ita();
  void final_ita_Ad();
  void ad_value_fun();
  // App-open ad.
  void RequestAndLoadAppOpenAd();
  void ShowAppOpenAd();
  bool IsAppOpenAdAvailable() const;
  void OnAppStateChanged(AppState state);
  // Dialogs and extras.
  void OpenAdInspector();
  void Rating_Game();
  void Quit_fun();
  void Share_Game();
  // Interstitial events (on the main loop).
  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad(const AdError& error);
  void HandleOnAdOpening();
  void HandleOnAdClosed();

  // Walkthrough and rewarded formats.
  void ShowRewardedAds();
  void Show_Walkthrough_RewardedAds();
  void Request_RV_Ad();
  void Request_RV_Ita_Ad();
  void ShowRewardedInterstitialAd();
  void Reward_climed();
  void RV_Closed();
  void Walkthrough_Ad_Ready();
  // Rewarded ad events (on the main loop).
  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const AdError& error);
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(const AdError& error);
  void HandleRewardedAdClosed();
  void HandleUserEarnedReward(const Reward& reward);

  // The delay before the next interstitial request after a failure (0 after a load).
  double interstitial_retry_delay() const { return retry_delay_; }

 private:
  void HandleInitCompleteAction(const InitializationStatus& status);
  AdRequest CreateAdRequest() const;
  void OnAppOpenAdLoad(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error);
  void drop_app_open_ad();
  void adLoadCallback(std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error);
  void userEarnedRewardCallback(const Reward& reward);
  void HandleAdFailedToPresent(const AdError& error);
  void HandleAdDidPresent();
  void HandleAdDidDismiss();
  void HandlePaidEvent(const AdValue& value);
  void drop_spent_rewarded_interstitial();

  // Wraps `f` so that, called on any thread, it runs on the main loop through the SDK's executor (and
  // not at all once this component is gone).
  template <class... Args, class F>
  std::function<void(Args...)> on_main(const char* what, F f);

  AdsSdk* sdk() const;
  double now() const;
  void debug(const std::string& line) const;
  void show_ad_loader(bool shown);
  void open_walkthrough_video();
  // A three-button native dialog whose neutral label is empty.
  void two_choice_dialog(const std::string& title, const std::string& message, const std::string& accept,
                         const std::string& decline, std::function<void()> on_accept, const char* neutral_line);

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  double retry_delay_ = 0;
  bool rv_ita_loading_ = false;
  SystemLocalClock system_clock_;
};

}  // namespace corv
