// EMP_Script against the stand-in ads: what the player is sent to, the web build's no-ops, the skip
// notice of Global, the app-open ad's expiry on the local clock, the rating and quit dialogs.
#include <gtest/gtest.h>

#include "ads_game.h"

namespace corv::testing {
namespace {

using Format = StandInAds::Format;
constexpr const char* kVideo = "https://video.example/walkthrough";

// The first press goes through a rewarded ad, which sets `walkthrough_enabled`; the second finds
// it set and gets a dialog that mentions no ad.
TEST(EMP_Script, AWatchedRewardedAdOpensTheVideoAndLaterPressesNeedNoAd) {
  AdsGame game;
  game.run("wait 1.5\nads close\ntap Controls/Walkthrough\ndialog Watch\nads watch");
  ASSERT_EQ(game.app().opened, std::vector<std::string>{kVideo});
  EXPECT_TRUE(game.S().walkthrough_enabled);
  game.run("tap Controls/Walkthrough");
  const auto* open = game.backend.dialogs().current();
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->title, "Need Help");
  EXPECT_EQ(open->message, "Watch our Walkthrough for this Game");
  game.run("dialog Watch");
  EXPECT_EQ(game.app().opened, (std::vector<std::string>{kVideo, kVideo}));
  // Still 1 after two visits to the video: the second one showed no ad.
  EXPECT_EQ(game.ads().shown(Format::rewarded), 1);
}

TEST(EMP_Script, AnAdClosedEarlyOpensNothing) {
  AdsGame game;
  // The ad is closed after 9 seconds in place of `ads watch`, so no reward is earned. The short
  // wait at the end gives a late opening the chance to show up.
  game.run("wait 1.5\nads close\ntap Controls/Walkthrough\ndialog Watch\nwait 9\nads close\nwait 0.1");
  EXPECT_TRUE(game.app().opened.empty());
  EXPECT_FALSE(game.S().walkthrough_enabled);
}

TEST(EMP_Script, TheOfferDialogNamesTheAdWhenOneIsReady) {
  AdsGame game;
  game.run("wait 1.5\nads close\ntap Controls/Walkthrough");
  const auto* open = game.backend.dialogs().current();
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->title, "Watch Walkthrough");
  EXPECT_EQ(open->message, "Are you ready to watch an ad completely to see a video?");
  // The empty middle string is a button slot left out; the other two keep their positions.
  EXPECT_EQ(open->buttons, (std::array<std::string, 3>{"Watch", "", "No, thanks"}));
}

TEST(EMP_Script, TheWebBuildOffersNoWalkthroughAdAndNoInterstitial) {
  AdsGame game(PlatformKind::web);
  // Taps both controls that lead to ads on Android, then waits 7 seconds, so that something
  // appearing late would be caught too.
  game.run("wait 1.5\ntap Controls/Walkthrough\ntap Controls/Solve\nwait 7");
  EXPECT_FALSE(game.backend.dialogs().open());
  EXPECT_TRUE(game.S().ad_value);
  EXPECT_FALSE(game.scene().root().require("Ad_Loader").active_self());
  // The SDK is started on every platform.
  EXPECT_TRUE(game.log().contains("Initialization complete."));
}

TEST(EMP_Script, ASpentRewardedInterstitialIsNotOfferedAgain) {
  AdsGame game;
  // Loads answer in request order: interstitial, app-open, rewarded, rewarded interstitial, then
  // the rewarded and rewarded interstitial requested after the show.
  ASSERT_TRUE(game.ads().set_fill_pattern("110100"));
  game.run("wait 1.5\nads close\ntap Controls/Walkthrough\ndialog Watch\nads close\nwait 1.2");
  EXPECT_EQ(game.ads().shown(Format::rewarded_interstitial), 1);
  EXPECT_EQ(game.emp().rewardedInterstitialAd, nullptr);
  // The second request shows that a replacement was asked for; as it failed, the handle above
  // stays null.
  EXPECT_EQ(game.ads().requested(Format::rewarded_interstitial), 2);
  game.run("tap Controls/Walkthrough");
  ASSERT_TRUE(game.backend.dialogs().open());
  // With neither kind of ad held, the press falls back to the dialog without an ad.
  EXPECT_EQ(game.backend.dialogs().current()->title, "Need Help");
}

TEST(EMP_Script, TheSkipNoticeSlidesInOncePerWebRun) {
  AdsGame game(PlatformKind::web);
  Node& alert = game.scene().root().require("inventory/ad_alert");
  game.run("frames 1\ntap Controls/SkipShown");  // the inventory is hidden: nothing, and not spent
  EXPECT_FALSE(game.log().contains("ad_alert......"));
  EXPECT_FALSE(Global::shared(game.scene()).ad_alert_val);
  game.run("tap Controls/ShowInventory\ntap Controls/SkipShown");
  EXPECT_TRUE(Global::shared(game.scene()).ad_alert_val);
  // The tap has already run one frame of 1/60 second, which is taken off to get the time the
  // notice started.
  const double shown_at = game.scene().time() - 1.0 / 60;
  // Moves the scene to `t` seconds after the notice started and returns its height. The times must
  // rise from call to call, since each wait is the difference from the present.
  auto at = [&](double t) {
    game.run("wait " + std::to_string(shown_at + t - game.scene().time()));
    return alert.local_position.y;
  };
  // The notice is in place by 1.05, still there at 4.9 and back out at 6.05, but the node is
  // switched off only later, by 10.05.
  EXPECT_NEAR(at(1.05), 3.13f, 1e-3);
  EXPECT_NEAR(at(4.9), 3.13f, 1e-3);
  EXPECT_NEAR(at(6.05), 5.0f, 1e-3);
  EXPECT_TRUE(alert.active_self());
  at(10.05);
  EXPECT_FALSE(alert.active_self());
  // Switched on by hand, so that a second notice is not ruled out merely by the node being
  // inactive. The log count then shows that it was not repeated.
  alert.set_active(true);
  game.run("tap Controls/SkipShown");
  EXPECT_EQ(game.log_count("ad_alert......................"), 1);
}

TEST(EMP_Script, TheSkipNoticeNeverShowsOnAndroid) {
  AdsGame game(PlatformKind::android);
  // The inventory is shown first, as the web notice requires, so the platform is what keeps the
  // notice away.
  game.run("tap Controls/ShowInventory\ntap Controls/SkipShown\ntap Controls/SkipAd");
  EXPECT_FALSE(Global::shared(game.scene()).ad_alert_val);
  EXPECT_FALSE(game.log().contains("ad_alert"));
}

TEST(EMP_Script, AHeldAppOpenAdExpiresAfterFourHoursOnTheLocalClock) {
  AdsGame game;
  game.run("wait 1.5\nads close");  // the start-up ad, shown and dismissed
  ASSERT_EQ(game.emp().appOpenAd, nullptr);
  // Puts a newly loaded ad into the component with an expiry counted from the present clock,
  // without using the component's own loading.
  auto hold_fresh_ad = [&] {
    std::shared_ptr<AppOpenAd> loaded;
    game.ads().load_app_open("unit", ScreenOrientation::landscape, {},
                             [&](std::shared_ptr<AppOpenAd> ad, std::optional<AdError>) { loaded = ad; });
    // The callback writes to the local `loaded`, so the answer has to arrive before the lambda
    // returns.
    game.run("wait 1.2");
    ASSERT_NE(loaded, nullptr);
    game.emp().appOpenAd = loaded;
    game.emp().appOpenExpireTime = game.backend.local_clock().now() + EMP_Script::APPOPEN_TIMEOUT;
  };
  hold_fresh_ad();
  // Four hours are 14400 seconds, so the ad is one second too old. The count stays at 1, from the
  // start-up ad.
  game.run("ads clock +14401\nads app foreground");
  EXPECT_EQ(game.ads().shown(Format::app_open), 1);
  EXPECT_FALSE(game.emp().IsAppOpenAdAvailable());
  hold_fresh_ad();
  // 60 seconds short of the limit the ad is still valid, but going to the background does not show
  // it; coming back does.
  game.run("ads clock +14340\nads app background");
  EXPECT_EQ(game.ads().shown(Format::app_open), 1);
  game.run("ads app foreground");
  EXPECT_EQ(game.ads().shown(Format::app_open), 2);
  EXPECT_TRUE(game.emp().isShowingAppOpenAd);
}

TEST(EMP_Script, RatingAndQuitDialogs) {
  AdsGame game;
  // The inner quotes keep a label with spaces together as one argument.
  game.run("tap Controls/Rate\ndialog \"No, thanks\"\ntap Controls/Rate\ndialog \"Rate app\"");
  EXPECT_TRUE(game.log().contains("No Button pressed"));
  EXPECT_TRUE(game.log().contains("Rate Button pressed"));
  // Two answers but one opened page: declining the rating opens nothing.
  ASSERT_EQ(game.app().opened.size(), 1u);
  EXPECT_EQ(game.app().opened[0],
            "https://store.example/store/apps/details?id=" + game.app().application_id());
  game.run("key back");
  const auto* open = game.backend.dialogs().current();
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->title, "Exit Game");
  EXPECT_EQ(open->buttons, (std::array<std::string, 3>{"Yes", "", "No"}));
  EXPECT_TRUE(game.backend.dialogs().answer("Yes"));
  EXPECT_TRUE(game.app().quit_requested());
  EXPECT_TRUE(game.log().contains("Yes Button pressed"));
}

TEST(EMP_Script, StartUpConfiguresRequestsBeforeTheSdkStarts) {
  AdsGame game;
  // The configuration is read after a single frame; initialization is checked only after a further
  // 0.2 seconds.
  game.run("frames 1");
  const RequestConfiguration& config = game.ads().request_configuration();
  EXPECT_EQ(config.tag_for_child_directed_treatment, kChildDirectedUnspecified);
  EXPECT_EQ(config.test_device_ids, (std::vector<std::string>{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
  game.run("wait 0.2");
  EXPECT_TRUE(game.ads().initialized());
  EXPECT_EQ(game.S().interestial_id, "test-interstitial");
  EXPECT_EQ(game.S().app_open_id, "test-app-open");
  EXPECT_EQ(game.S().Rewarded_video_id, "test-rewarded");
  EXPECT_EQ(game.S().interestial_RV_id, "test-rewarded-interstitial");
}

TEST(EMP_Script, TheBannerHandleIsClearedWhenHidden) {
  AdsGame game;
  game.run("tap Controls/Banner\nwait 1.1");
  EXPECT_TRUE(game.ads().banner_showing());
  EXPECT_EQ(game.S().banner_id, "test-banner");
  game.run("tap Controls/HideBanner");
  EXPECT_EQ(game.emp().bannerView, nullptr);
  EXPECT_FALSE(game.ads().banner_showing());
  // The second hide runs with the handle already null and must do no harm. Showing the banner
  // again then needs a new request, which makes two.
  game.run("tap Controls/HideBanner\ntap Controls/Banner");
  EXPECT_EQ(game.ads().requested(Format::banner), 2);
}

}  // namespace
}  // namespace corv::testing
