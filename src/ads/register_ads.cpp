#include "ads/register_ads.h"

#include "ads/EMP_Script.h"
#include "ads/dialog_texts.h"
#include "core/Global.h"
#include "platform/content/content_check.h"
#include "platform/content/game_registration.h"
#include "platform/content/state_fields.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene.h"

namespace corv {

namespace {

void register_ads_components(ComponentRegistry& registry) {
  registry.add<EMP_Script>("EMP_Script")
      .field("android_app_open_ad", &EMP_Script::android_app_open_ad)
      .field("android_bta_ad", &EMP_Script::android_bta_ad)
      .field("android_ita_ad", &EMP_Script::android_ita_ad)
      .field("android_RV_ad", &EMP_Script::android_RV_ad)
      .field("android_ita_RV_ad", &EMP_Script::android_ita_RV_ad)
      .field("ios_app_open_ad", &EMP_Script::ios_app_open_ad)
      .field("IOS_bta_ad", &EMP_Script::IOS_bta_ad)
      .field("IOS_ita_ad", &EMP_Script::IOS_ita_ad)
      .field("IOS_RV_ad", &EMP_Script::IOS_RV_ad)
      .field("IOS_ita_RV_ad", &EMP_Script::IOS_ita_RV_ad)
      .handler("ShowBannerAds", &EMP_Script::ShowBannerAds)
      .handler("RequestBanner", &EMP_Script::RequestBanner)
      .handler("Hide_Banner_Ad", &EMP_Script::Hide_Banner_Ad)
      .handler("RequestInterstitial", &EMP_Script::RequestInterstitial)
      .handler("ShowInterestialAds", &EMP_Script::ShowInterestialAds)
      .handler("Destroy_Interstitial_Ad", &EMP_Script::Destroy_Interstitial_Ad)
      .handler("ita_mid_call", &EMP_Script::ita_mid_call)
      .handler("final_app_ita", &EMP_Script::final_app_ita)
      .handler("final_ita_Ad", &EMP_Script::final_ita_Ad)
      .handler("ad_value_fun", &EMP_Script::ad_value_fun)
      .handler("RequestAndLoadAppOpenAd", &EMP_Script::RequestAndLoadAppOpenAd)
      .handler("ShowAppOpenAd", &EMP_Script::ShowAppOpenAd)
      .handler("OpenAdInspector", &EMP_Script::OpenAdInspector)
      .handler("Rating_Game", &EMP_Script::Rating_Game)
      .handler("Quit_fun", &EMP_Script::Quit_fun)
      .handler("Share_Game", &EMP_Script::Share_Game)
      .handler("ShowRewardedAds", &EMP_Script::ShowRewardedAds)
      .handler("Show_Walkthrough_RewardedAds", &EMP_Script::Show_Walkthrough_RewardedAds)
      .handler("Request_RV_Ad", &EMP_Script::Request_RV_Ad)
      .handler("Request_RV_Ita_Ad", &EMP_Script::Request_RV_Ita_Ad)
      .handler("ShowRewardedInterstitialAd", &EMP_Script::ShowRewardedInterstitialAd)
      .handler("Reward_climed", &EMP_Script::Reward_climed)
      .handler("RV_Closed", &EMP_Script::RV_Closed)
      .handler("Walkthrough_Ad_Ready", &EMP_Script::Walkthrough_Ad_Ready);
}

void add_ads_state_fields(StateFields& fields, Scene& scene) {
  // The field functions outlive this call, so they copy this pointer instead of referring to the
  // local parameter.
  Scene* sc = &scene;
  // Fetches the shared block anew at each read rather than holding a reference to it.
  auto S = [sc]() -> EMP_Script::Shared& { return EMP_Script::shared(*sc); };
  // Pointers to members let one loop register all the flags; another shared bool needs only a row
  // here.
  const std::pair<const char*, bool EMP_Script::Shared::*> bools[] = {
      {"ad_value", &EMP_Script::Shared::ad_value},
      {"walkthrough_enabled", &EMP_Script::Shared::walkthrough_enabled},
      {"Walthrough_Ad_Ready", &EMP_Script::Shared::Walthrough_Ad_Ready}};
  // The member pointer is copied into the function because this table is gone by the time the
  // field is read.
  for (const auto& [name, member] : bools) fields.add(name, [S, m = member] { return Json(S().*m); });
  // The controller that Global refers to; null before start-up or in scenes without one.
  auto controller = [sc]() -> EMP_Script* {
    // Looked up at each read, so a controller that appears or changes after registration is still
    // found. The cast also gives null when Global's pointer is null or refers to another type.
    Global* global = sc->root().get_component<Global>();
    return global ? dynamic_cast<EMP_Script*>(global->EMP_Script) : nullptr;
  };
  fields.add("isShowingAppOpenAd", [controller] {
    const EMP_Script* c = controller();
    // Without a controller this reads false instead of failing.
    return Json(c && c->isShowingAppOpenAd);
  });
  fields.add("interstitial_retry_delay", [controller] {
    const EMP_Script* c = controller();
    // 0 stands both for no controller and for no retry pending after a load.
    return Json(c ? c->interstitial_retry_delay() : 0.0);
  });
}

}  // namespace

void register_ads(GameRegistration& r) {
  if (r.components) register_ads_components(*r.components);
  if (r.state_fields && r.scene) add_ads_state_fields(*r.state_fields, *r.scene);
  if (r.checks)
    for (const CodeText& t : dialog_texts()) r.checks->declare_text(t.id);
}

}  // namespace corv
