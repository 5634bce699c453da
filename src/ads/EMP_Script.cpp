#include "ads/EMP_Script.h"

#include <algorithm>

#include "ads/dialog_texts.h"
#include "core/Global.h"
#include "platform/content/content_error.h"
#include "platform/content/settings.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/services/app_services.h"
#include "platform/services/dialogs.h"

namespace corv {

namespace {

// Settings, with the values used when the settings file has none.
constexpr const char* kTestDeviceIdKey = "ads_test_device_id";
constexpr const char* kTestDeviceId = "3F2A9C41D07B4E58A6C3E19B72D05F8A";
constexpr const char* kKeywordKey = "ads_request_keyword";
constexpr const char* kKeyword = "escape-room-game";
constexpr const char* kStoreKey = "store_details_url";
constexpr const char* kStore = "https://play.google.com/store/apps/details?id=";

// The fallback serves both a scene without a settings service and a key the settings do not have.
std::string setting(Scene& scene, const char* key, const char* fallback) {
  const Settings* settings = scene.services().settings;
  return settings ? settings->get_string(key, fallback) : fallback;
}

}  // namespace

// The state hangs on the scene, so all EMP_Script components of one scene see the same flags, ids
// and Global pointer.
EMP_Script::Shared& EMP_Script::shared(Scene& scene) { return scene.store<Shared>(); }

// Copies the ad unit ids and nothing else of this class. Loaded ads, the retry delay and alive_
// start afresh, so a copy never destroys or shows the original's ads, and the end of the original
// does not silence the copy's callbacks.
EMP_Script::EMP_Script(const EMP_Script& o)
    : Component(o),
      android_app_open_ad(o.android_app_open_ad),
      android_bta_ad(o.android_bta_ad),
      android_ita_ad(o.android_ita_ad),
      android_RV_ad(o.android_RV_ad),
      android_ita_RV_ad(o.android_ita_RV_ad),
      ios_app_open_ad(o.ios_app_open_ad),
      IOS_bta_ad(o.IOS_bta_ad),
      IOS_ita_ad(o.IOS_ita_ad),
      IOS_RV_ad(o.IOS_RV_ad),
      IOS_ita_RV_ad(o.IOS_ita_RV_ad) {}

// Repeats what on_destroy does, for a component that is destructed without it. Pending callbacks
// share ownership of the flag, so they can still read it after this object is freed.
EMP_Script::~EMP_Script() { *alive_ = false; }

// Wraps f as a callback for the SDK. On the calling thread the wrapper only queues an action; f
// runs later on the main thread, inside guarded. The arguments are captured by copy, because a
// reference such as const AdError& may be dead by then. Only the pointer in what is kept, so pass
// a string literal. An SDK must exist: callers check sdk() first or already hold an ad that came
// from it.
template <class... Args, class F>
std::function<void(Args...)> EMP_Script::on_main(const char* what, F f) {
  AdsSdk* ads = sdk();
  return [ads, alive = alive_, self = this, what, f = std::move(f)](Args... args) {
    ads->run_on_main_thread([alive, self, what, f, args...] {
      // Tested when the action runs, not when the event arrives, because the component may be
      // destroyed in between.
      if (*alive) self->scene().guarded(self, what, [&] { f(args...); });
    });
  };
}

AdsSdk* EMP_Script::sdk() const { return scene().services().ads; }

// The app-open expiry is both stamped and checked through this method, so the two times come from
// the same clock.
double EMP_Script::now() const {
  const LocalClock* clock = scene().services().local_clock;
  return clock ? clock->now() : system_clock_.now();
}

void EMP_Script::debug(const std::string& line) const { scene().log().debug(line); }

// ---- start-up --------------------------------------------------------------------------------------

void EMP_Script::on_create() { S().Global = &global_of(node()); }

void EMP_Script::on_start() {
  // Shared holds one Global for the scene, so the last component created or started decides it. It
  // is set before the SDK check because the walkthrough needs it even when there are no ads.
  S().Global = &global_of(node());
  AdsSdk* ads = sdk();
  if (!ads) {
    debug("No ads SDK in this build: no ads.");
    return;
  }
  ads->set_ios_app_pause_on_background(true);
  // The configuration goes in before initialize, since the initialisation callback starts the
  // first loads and those should already run under it.
  ads->set_request_configuration(RequestConfigurationBuilder()
                                     .set_tag_for_child_directed_treatment(kChildDirectedUnspecified)
                                     .set_test_device_ids({"SIMULATOR", setting(scene(), kTestDeviceIdKey, kTestDeviceId)})
                                     .build());
  ads->initialize(on_main<const InitializationStatus&>(
      "HandleInitCompleteAction", [this](const InitializationStatus& s) { HandleInitCompleteAction(s); }));
  ads->subscribe_app_state(on_main<AppState>("OnAppStateChanged", [this](AppState s) { OnAppStateChanged(s); }));
}

// From here on, callbacks still waiting in the executor do nothing when their turn comes.
void EMP_Script::on_destroy() { *alive_ = false; }

// The first loads wait for this callback. The status is not looked at, so they start whatever it
// reports.
void EMP_Script::HandleInitCompleteAction(const InitializationStatus&) {
  debug("Initialization complete.");
  debug("Ad_load Started.");
  RequestInterstitial();
  RequestAndLoadAppOpenAd();
  Request_RV_Ad();
  Request_RV_Ita_Ad();
}

// Used for the app-open ad; the other formats load with a plain AdRequest.
AdRequest EMP_Script::CreateAdRequest() const {
  return AdRequestBuilder().add_keyword(setting(scene(), kKeywordKey, kKeyword)).build();
}

// ---- banner ----------------------------------------------------------------------------------------

void EMP_Script::ShowBannerAds() {
  // RequestBanner overwrites bannerView without destroying what it held, so the old banner has to
  // go first.
  Hide_Banner_Ad();
  RequestBanner();
}

void EMP_Script::RequestBanner() {
  if (!sdk()) return;
  S().banner_id = android_bta_ad;
  bannerView = sdk()->create_banner(S().banner_id, kBannerSize, 0, 0);
  bannerView->load(AdRequest{});
  debug("showing...banner");
}

void EMP_Script::Hide_Banner_Ad() {
  // Cleared once destroyed, so that a native banner is never destroyed twice.
  if (!bannerView) return;
  bannerView->destroy();
  bannerView.reset();
}

// ---- interstitial ----------------------------------------------------------------------------------

void EMP_Script::RequestInterstitial() {
  if (!sdk()) return;
  cancel_invoke("RequestInterstitial");  // a pending retry is this request
  S().interestial_id = android_ita_ad;
  // Whatever interstitial is held, loaded or not, is destroyed before its pointer is overwritten.
  if (interstitial) interstitial->destroy();
  interstitial = sdk()->create_interstitial(S().interestial_id);
  // The handlers are set before load, so that an early answer cannot arrive while there is nobody
  // to receive it.
  interstitial->set_events({
      .loaded = on_main<>("HandleOnAdLoaded", [this] { HandleOnAdLoaded(); }),
      .failed_to_load = on_main<const AdError&>("HandleOnAdFailedToLoad",
                                                [this](const AdError& e) { HandleOnAdFailedToLoad(e); }),
      .opening = on_main<>("HandleOnAdOpening", [this] { HandleOnAdOpening(); }),
      .closed = on_main<>("HandleOnAdClosed", [this] { HandleOnAdClosed(); }),
  });
  interstitial->load(AdRequest{});
  debug("load....itaaaa");
}

void EMP_Script::HandleOnAdLoaded() {
  retry_delay_ = 0;
  debug("HandleAdLoaded event received");
}

// The wait doubles with each failure in a row: kRetryFirst, then two and four times that, until
// kRetryCap limits it. A successful load sets retry_delay_ back to 0, so the next failure starts
// from kRetryFirst again.
void EMP_Script::HandleOnAdFailedToLoad(const AdError& error) {
  // Requested again after every failure, but not at once: without a network that would be a busy loop.
  retry_delay_ = retry_delay_ <= 0 ? kRetryFirst : std::min(retry_delay_ * 2, kRetryCap);
  debug("Interstitial failed to load: " + error.message + "; requesting again in " +
        std::to_string(static_cast<int>(retry_delay_)) + " s");
  // Scheduled by name so that cancel_invoke in RequestInterstitial can find it when another caller
  // asks first; otherwise the retry would later replace that newer ad.
  invoke("RequestInterstitial", retry_delay_);
}

void EMP_Script::HandleOnAdOpening() { debug("HandleAdOpening event received"); }

// An interstitial can be shown once, so closing it is the moment to fetch the next.
void EMP_Script::HandleOnAdClosed() { RequestInterstitial(); }

// Shows an ad only if one is already loaded. Otherwise this call shows nothing and starts a
// request, which also replaces an ad that is still loading; a later call can then show the result.
void EMP_Script::ShowInterestialAds() {
  if (!interstitial) {
    debug("req...ita...1111");
    RequestInterstitial();
  } else if (interstitial->is_loaded()) {
    interstitial->show();
  } else {
    debug("request...ita...0000" + interstitial->describe());
    RequestInterstitial();
  }
}

void EMP_Script::Destroy_Interstitial_Ad() {
  if (!interstitial) return;
  interstitial->destroy();
  // Reset before the new request, because RequestInterstitial destroys any interstitial it still
  // finds. With no ad held, the method returns early and requests nothing.
  interstitial.reset();
  RequestInterstitial();
}

// ---- interstitial pacing ---------------------------------------------------------------------------

void EMP_Script::show_ad_loader(bool shown) {
  // The loader is looked up under the Global's Canvas, or under the scene root when either pointer
  // is null.
  Node* canvas = S().Global && S().Global->Canvas ? S().Global->Canvas : &node().root();
  canvas->require("Ad_Loader").set_active(shown);
}

void EMP_Script::ita_mid_call() {
  const AppServices* app = scene().services().app;
  if (!S().ad_value || !app || app->platform() != PlatformKind::android) return;
  show_ad_loader(true);
  invoke("final_app_ita", 3);
  S().ad_value = false;
  invoke("ad_value_fun", 240);
}

void EMP_Script::final_app_ita() {
  show_ad_loader(true);
  invoke("final_ita_Ad", 3);
}

void EMP_Script::final_ita_Ad() {
  // Hidden before the ad is tried, so the loader does not stay on screen when no interstitial is
  // loaded.
  show_ad_loader(false);
  ShowInterestialAds();
}

void EMP_Script::ad_value_fun() { S().ad_value = true; }

// ---- app-open ad -----------------------------------------------------------------------------------

void EMP_Script::RequestAndLoadAppOpenAd() {
  if (!sdk()) return;
  S().app_open_id = android_app_open_ad;
  sdk()->load_app_open(S().app_open_id, ScreenOrientation::landscape, CreateAdRequest(),
                       on_main<std::shared_ptr<AppOpenAd>, std::optional<AdError>>(
                           "OnAppOpenAdLoad", [this](std::shared_ptr<AppOpenAd> ad, std::optional<AdError> e) {
                             OnAppOpenAdLoad(std::move(ad), std::move(e));
                           }));
}

void EMP_Script::OnAppOpenAdLoad(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error) {
  if (error || !ad) {
    debug("App Open ad failed to load with error: " + (error ? error->message : std::string("no ad")));
    return;
  }
  debug("App Open ad loaded. Please background the app and return.");
  appOpenAd = std::move(ad);
  // Stamped before ShowAppOpenAd, which checks it; with the old expiry time the fresh ad could be
  // refused as stale.
  appOpenExpireTime = now() + APPOPEN_TIMEOUT;
  ShowAppOpenAd();
}

// An ad already on screen counts as unavailable, so a return to the foreground cannot show it
// twice. The comparison is strict: at the expiry time itself the ad is already too old.
bool EMP_Script::IsAppOpenAdAvailable() const {
  if (isShowingAppOpenAd || !appOpenAd) return false;
  return now() < appOpenExpireTime;
}

// Both endings of a shown ad, dismissal and failure to present, come here. If isShowingAppOpenAd
// stayed set, IsAppOpenAdAvailable would refuse every later ad.
void EMP_Script::drop_app_open_ad() {
  isShowingAppOpenAd = false;
  if (appOpenAd) appOpenAd->destroy();
  appOpenAd.reset();
}

void EMP_Script::ShowAppOpenAd() {
  if (!IsAppOpenAdAvailable()) return;
  appOpenAd->set_events({
      .dismissed = on_main<>("App Open ad dismissed",
                             [this] {
                               debug("App Open ad dismissed.");
                               drop_app_open_ad();
                             }),
      .failed_to_present = on_main<const AdError&>("App Open ad failed to present",
                                                   [this](const AdError& e) {
                                                     debug("App Open ad failed to present with error: " + e.message);
                                                     drop_app_open_ad();
                                                   }),
      .presented = on_main<>("App Open ad opened", [this] { debug("App Open ad opened."); }),
      .impression = on_main<>("App Open ad impression", [this] { debug("App Open ad recorded an impression."); }),
      .paid = on_main<const AdValue&>("App Open ad paid event",
                                      [this](const AdValue& v) {
                                        debug(std::string("App Open ad received a paid event.") + " (currency: " +
                                              v.currency_code + ", value: " + std::to_string(v.value));
                                      }),
  });
  // Set before show, so that an app state change handled while the ad comes up finds it marked as
  // showing.
  isShowingAppOpenAd = true;
  appOpenAd->show();
}

void EMP_Script::OnAppStateChanged(AppState state) {
  // Already on the main loop: the notifier's calls come through the executor.
  debug(std::string("App State is ") + app_state_name(state));
  // Going to the background is only logged. In the foreground, nothing is shown while no ad has
  // loaded, one is already showing or the held one has expired.
  if (state == AppState::foreground) ShowAppOpenAd();
}

// ---- inspector, dialogs ----------------------------------------------------------------------------

void EMP_Script::OpenAdInspector() {
  debug("Open ad Inspector.");
  if (!sdk()) return;
  sdk()->open_ad_inspector(
      on_main<std::optional<AdError>>("ad Inspector", [this](std::optional<AdError> error) {
        debug(error ? "ad Inspector failed to open with error: " + error->message : "Ad Inspector opened successfully.");
      }));
}

void EMP_Script::Rating_Game() {
  NativeDialogs* dialogs = scene().services().dialogs;
  if (!dialogs) throw content_error("Rating_Game needs native dialogs");
  using namespace dialog_text;
  dialogs->show_dialog(shown(scene(), kRateTitle), shown(scene(), kRateMessage),
                       {shown(scene(), kRateAccept), shown(scene(), kRateLater), shown(scene(), kNoThanks)},
                       [this, alive = alive_](int button) {
                         if (!*alive) return;
                         if (button == 0) {
                           AppServices* app = scene().services().app;
                           if (app) app->open_url(setting(scene(), kStoreKey, kStore) + app->application_id());
                           debug("Rate Button pressed");
                         } else {
                           debug(button == 1 ? "Later Button pressed" : "No Button pressed");
                         }
                       });
}

// Asks a question with an accept and a decline button. on_accept runs only after the alive check,
// so it may capture this. neutral_line is kept as a bare pointer until the player answers and must
// therefore be a string literal.
void EMP_Script::two_choice_dialog(const std::string& title, const std::string& message, const std::string& accept,
                                   const std::string& decline, std::function<void()> on_accept,
                                   const char* neutral_line) {
  NativeDialogs* dialogs = scene().services().dialogs;
  if (!dialogs) throw content_error("the \"" + title + "\" dialog needs native dialogs");
  // The empty middle entry keeps decline at index 2; index 1 still has its own log line.
  dialogs->show_dialog(title, message, {accept, "", decline},
                       [this, alive = alive_, on_accept = std::move(on_accept), neutral_line](int button) {
                         if (!*alive) return;
                         if (button == 0)
                           on_accept();
                         else
                           debug(button == 1 ? neutral_line : "No Button pressed");
                       });
}

void EMP_Script::Quit_fun() {
  using namespace dialog_text;
  two_choice_dialog(shown(scene(), kExitTitle), shown(scene(), kExitMessage), shown(scene(), kYes), shown(scene(), kNo),
                    [this] {
                      if (AppServices* app = scene().services().app) app->quit();
                      debug("Yes Button pressed");
                    },
                    "Later Button pressed");
}

void EMP_Script::Share_Game() {}

// ---- walkthrough and rewarded formats ---------------------------------------------------------------

void EMP_Script::open_walkthrough_video() {
  Global* global = S().Global;
  if (!global) throw content_error("EMP_Script has no Global");
  // The youtube field holds the address without its scheme, which is added here. Without app
  // services nothing opens, whereas a missing Global throws.
  if (AppServices* app = scene().services().app) app->open_url("https://" + global->youtube);
}

void EMP_Script::ShowRewardedAds() {
  const AppServices* app = scene().services().app;
  if (!app || app->platform() != PlatformKind::android) return;
  const bool ready = (rewardedAd && rewardedAd->is_loaded()) || rewardedInterstitialAd;
  using namespace dialog_text;
  if (ready && !S().walkthrough_enabled) {
    two_choice_dialog(shown(scene(), kRewardTitle), shown(scene(), kRewardMessage), shown(scene(), kWatch),
                      shown(scene(), kNoThanks),
                      [this] {
                        Show_Walkthrough_RewardedAds();
                        debug("Watch Button pressed");
                      },
                      "Empty Button pressed");
    return;
  }
  two_choice_dialog(shown(scene(), kHelpTitle), shown(scene(), kHelpMessage), shown(scene(), kWatch), shown(scene(), kNoThanks),
                    [this] {
                      open_walkthrough_video();
                      debug("Watch Button pressed");
                    },
                    "Empty Button pressed");
}

// Checks the rewarded ad again, because it may have changed while the dialog was open. If it is
// not loaded, the rewarded interstitial stands in and a new rewarded ad is requested for next
// time.
void EMP_Script::Show_Walkthrough_RewardedAds() {
  if (rewardedAd && rewardedAd->is_loaded()) {
    rewardedAd->show();
    return;
  }
  ShowRewardedInterstitialAd();
  Request_RV_Ad();
}

void EMP_Script::ShowRewardedInterstitialAd() {
  if (!rewardedInterstitialAd) {
    Request_RV_Ita_Ad();
    return;
  }
  // The reward handler is passed to show itself, unlike the rewarded ad, which gets it through
  // set_events.
  rewardedInterstitialAd->show(
      on_main<const Reward&>("userEarnedRewardCallback", [this](const Reward& r) { userEarnedRewardCallback(r); }));
}

void EMP_Script::Request_RV_Ad() {
  if (!sdk()) return;
  S().Rewarded_video_id = android_RV_ad;
  // As with the interstitial, the ad held so far is destroyed first; after a close that is the
  // spent one.
  if (rewardedAd) rewardedAd->destroy();
  rewardedAd = sdk()->create_rewarded(S().Rewarded_video_id);
  rewardedAd->set_events({
      .loaded = on_main<>("HandleRewardedAdLoaded", [this] { HandleRewardedAdLoaded(); }),
      .failed_to_load = on_main<const AdError&>("HandleRewardedAdFailedToLoad",
                                                [this](const AdError& e) { HandleRewardedAdFailedToLoad(e); }),
      .opening = on_main<>("HandleRewardedAdOpening", [this] { HandleRewardedAdOpening(); }),
      .failed_to_show = on_main<const AdError&>("HandleRewardedAdFailedToShow",
                                                [this](const AdError& e) { HandleRewardedAdFailedToShow(e); }),
      .user_earned_reward = on_main<const Reward&>("HandleUserEarnedReward",
                                                   [this](const Reward& r) { HandleUserEarnedReward(r); }),
      .closed = on_main<>("HandleRewardedAdClosed", [this] { HandleRewardedAdClosed(); }),
  });
  rewardedAd->load(AdRequest{});
  debug("Request..RV");
}

void EMP_Script::HandleRewardedAdLoaded() { debug("HandleRewardedAdLoaded event received"); }

// There is no timed retry as the interstitial has. ShowRewardedAds can still offer the video
// without an ad, and Show_Walkthrough_RewardedAds requests again when it finds nothing loaded.
void EMP_Script::HandleRewardedAdFailedToLoad(const AdError&) {}

void EMP_Script::HandleRewardedAdOpening() { debug("HandleRewardedAdOpening event received"); }

void EMP_Script::HandleRewardedAdFailedToShow(const AdError& error) {
  debug("HandleRewardedAdFailedToShow event received with message: " + error.message);
}

void EMP_Script::HandleRewardedAdClosed() {
  debug("HandleRewardedAdClosed event received");
  Request_RV_Ad();
}

void EMP_Script::HandleUserEarnedReward(const Reward&) { Reward_climed(); }

void EMP_Script::Request_RV_Ita_Ad() {
  if (!sdk()) return;
  S().interestial_RV_id = android_ita_RV_ad;
  // Stays set until adLoadCallback, so that drop_spent_rewarded_interstitial does not start a
  // second load beside this one.
  rv_ita_loading_ = true;
  sdk()->load_rewarded_interstitial(
      S().interestial_RV_id, AdRequest{},
      on_main<std::shared_ptr<RewardedInterstitialAd>, std::optional<AdError>>(
          "adLoadCallback", [this](std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError> e) {
            adLoadCallback(std::move(ad), std::move(e));
          }));
}

void EMP_Script::adLoadCallback(std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error) {
  // Cleared before the error return; left set after a failed load, it would keep
  // drop_spent_rewarded_interstitial from requesting a replacement.
  rv_ita_loading_ = false;
  if (error || !ad) return;
  if (rewardedInterstitialAd) rewardedInterstitialAd->destroy();
  rewardedInterstitialAd = std::move(ad);
  rewardedInterstitialAd->set_events({
      .dismissed = on_main<>("HandleAdDidDismiss", [this] { HandleAdDidDismiss(); }),
      .failed_to_present = on_main<const AdError&>("HandleAdFailedToPresent",
                                                   [this](const AdError& e) { HandleAdFailedToPresent(e); }),
      .presented = on_main<>("HandleAdDidPresent", [this] { HandleAdDidPresent(); }),
      .paid = on_main<const AdValue&>("HandlePaidEvent", [this](const AdValue& v) { HandlePaidEvent(v); }),
  });
}

void EMP_Script::userEarnedRewardCallback(const Reward&) {
  debug("RV_ita_Ad..come1111");
  // Fetches the next ad as soon as the reward is earned, without waiting for the dismissal.
  Request_RV_Ita_Ad();
  Reward_climed();
}

void EMP_Script::drop_spent_rewarded_interstitial() {
  // A rewarded interstitial plays once: kept, it would go on counting as a ready ad that shows nothing.
  if (rewardedInterstitialAd) rewardedInterstitialAd->destroy();
  rewardedInterstitialAd.reset();
  // A load begun in userEarnedRewardCallback may still be running; then its answer brings the
  // replacement and no further request is made.
  if (!rv_ita_loading_) Request_RV_Ita_Ad();
}

void EMP_Script::HandleAdFailedToPresent(const AdError&) { drop_spent_rewarded_interstitial(); }

void EMP_Script::HandleAdDidPresent() {}

void EMP_Script::HandleAdDidDismiss() { drop_spent_rewarded_interstitial(); }

void EMP_Script::HandlePaidEvent(const AdValue&) {}

// Both rewarded formats end here. Setting walkthrough_enabled makes ShowRewardedAds offer the
// video without an ad from now on, as nothing in this class clears it.
void EMP_Script::Reward_climed() {
  S().walkthrough_enabled = true;
  open_walkthrough_video();
}

void EMP_Script::RV_Closed() {
  if (S().walkthrough_enabled) return;
  Request_RV_Ad();
  S().Walthrough_Ad_Ready = false;
  NativeDialogs* dialogs = scene().services().dialogs;
  if (!dialogs) throw content_error("RV_Closed needs native dialogs");
  using namespace dialog_text;
  dialogs->show_dialog(shown(scene(), kSorryTitle), shown(scene(), kSorryMessage), {shown(scene(), kOk), "", ""},
                       [this, alive = alive_](int) {
                         if (*alive) debug("OK Button pressed");
                       });
}

void EMP_Script::Walkthrough_Ad_Ready() {
  // After the reward is earned the flag is left alone, since no further ad is needed to reach the
  // walkthrough.
  if (!S().walkthrough_enabled) S().Walthrough_Ad_Ready = true;
}

}  // namespace corv
