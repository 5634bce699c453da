// The stand-in ads SDK: events on a worker thread, handed to the main loop by the executor; fill
// settings; rewards only for an ad run to its end; destroyed ads report nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "backends/headless/standin_ads.h"
#include "platform/base/log.h"

namespace corv::testing {
namespace {

using Format = StandInAds::Format;

// Drives the ads with a game clock that moves only in frame(), so delays are counted in frames and
// not in real time. The log comes before ads because ads is constructed with it.
struct Sdk {
  explicit Sdk(PlatformKind platform = PlatformKind::android,
               StandInAds::Delivery delivery = StandInAds::Delivery::worker_thread)
      : ads(platform, log, nullptr, delivery) {}
  // One frame of 1/60 s.
  void frame() { ads.poll(time += 1.0 / 60); }
  void seconds(double s) {
    // Adding 0.5 rounds to the nearest whole frame: 1.1 s is 66 frames and 0.1 s is 6. Plain
    // truncation could lose a frame when the product falls just under a whole number.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) frame();
  }
  SilentLog log;
  StandInAds ads;
  double time = 0;
};

TEST(StandInAds, EventsArriveOnAWorkerAndTheExecutorRunsThemOnTheMainLoop) {
  Sdk sdk;
  const std::thread::id main = std::this_thread::get_id();
  // Atomic because the worker writes it and the test thread reads it. It starts as true, so the
  // check for false also proves that the event ran.
  std::atomic<bool> event_on_main{true};
  std::thread::id action_thread;
  int actions = 0;
  auto ad = sdk.ads.create_interstitial("unit");
  ad->set_events({.loaded = [&] {
    event_on_main = std::this_thread::get_id() == main;
    sdk.ads.run_on_main_thread([&] {
      action_thread = std::this_thread::get_id();
      ++actions;
    });
  }});
  ad->load({});
  sdk.seconds(1);  // the load answers after 1 s of game time
  // The load's time has only just come, and the event still has two steps to go: to the worker,
  // then back through the executor to a later frame.
  EXPECT_EQ(actions, 0);
  sdk.frame();     // handed to the worker
  sdk.frame();     // its action runs here
  EXPECT_FALSE(event_on_main);
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(action_thread, main);
  EXPECT_TRUE(ad->is_loaded());
}

TEST(StandInAds, WithoutAWorkerEventsComeOnTheMainLoopAndActionsStillAFrameLater) {
  Sdk sdk(PlatformKind::android, StandInAds::Delivery::main_loop);
  const std::thread::id main = std::this_thread::get_id();
  bool event_on_main = false;
  int actions = 0;
  auto ad = sdk.ads.create_interstitial("unit");
  bool delivered = false;
  ad->set_events({.loaded = [&] {
    delivered = true;
    event_on_main = std::this_thread::get_id() == main;
    sdk.ads.run_on_main_thread([&] { ++actions; });
  }});
  ad->load({});
  // Gives up after 120 frames, or 2 s, and stops on the very frame that delivers the event. That
  // lets the next checks see the action still waiting although its sender was already on the main
  // loop.
  for (int i = 0; i < 120 && !delivered; ++i) sdk.frame();
  ASSERT_TRUE(delivered);
  EXPECT_TRUE(event_on_main);
  EXPECT_EQ(actions, 0);
  sdk.frame();
  EXPECT_EQ(actions, 1);
}

TEST(StandInAds, FillFollowsTheSetting) {
  Sdk sdk;
  // Starts the given number of loads and writes one digit for each in load order, 1 for loaded and
  // 0 for not.
  auto results = [&](int loads) {
    std::string out;
    std::vector<std::shared_ptr<RewardedAd>> ads;
    for (int i = 0; i < loads; ++i) {
      ads.push_back(sdk.ads.create_rewarded("unit"));
      ads.back()->load({});
    }
    // 66 frames, a little over the 1 s a load takes.
    sdk.seconds(1.1);
    for (auto& a : ads) out += a->is_loaded() ? '1' : '0';
    return out;
  };
  EXPECT_EQ(results(3), "111");
  sdk.ads.set_fill(false);
  EXPECT_EQ(results(3), "000");
  ASSERT_TRUE(sdk.ads.set_fill_pattern("011"));
  // The pattern starts at its first digit and repeats: 0, 1, 1, then 0, 1 for loads four and five.
  EXPECT_EQ(results(5), "01101");
  EXPECT_FALSE(sdk.ads.set_fill_pattern("1x"));
  sdk.ads.set_fill_random(7, 0.5);
  const std::string first = results(12);
  sdk.ads.set_fill_random(7, 0.5);
  EXPECT_EQ(results(12), first);  // a seed repeats its pattern
  // A setting that always filled or never filled would also repeat itself, so both digits have to
  // occur.
  EXPECT_NE(first.find('0'), std::string::npos);
  EXPECT_NE(first.find('1'), std::string::npos);
  // Loads that got no fill count as requested too, 35 in all.
  EXPECT_EQ(sdk.ads.requested(Format::rewarded), 3 + 3 + 5 + 12 + 12);
}

TEST(StandInAds, ARewardComesOnlyForAnAdRunToItsEnd) {
  Sdk sdk;
  int rewards = 0, closes = 0;
  auto make = [&] {
    auto ad = sdk.ads.create_rewarded("unit");
    ad->set_events({.user_earned_reward = [&](const Reward&) { ++rewards; }, .closed = [&] { ++closes; }});
    ad->load({});
    sdk.seconds(1.1);
    return ad;
  };
  auto early = make();
  early->show();
  EXPECT_EQ(sdk.ads.open_format(), "rewarded");
  // Stops one second short of the reward, so closing here must end the ad unpaid.
  sdk.seconds(StandInAds::kRewardAfter - 1);
  ASSERT_TRUE(sdk.ads.close());
  // Six frames for the close event to get through before the counts are read.
  sdk.seconds(0.1);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(closes, 1);

  auto watched = make();
  watched->show();
  sdk.seconds(StandInAds::kRewardAfter + 0.1);
  EXPECT_EQ(rewards, 1);  // paid at the end, still on screen until closed
  EXPECT_EQ(closes, 1);
  ASSERT_TRUE(sdk.ads.close());
  sdk.seconds(0.1);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(closes, 2);

  auto skipped_to_end = make();
  skipped_to_end->show();
  // Stands for watching to the end without letting the time pass. It pays the reward and also
  // takes the ad off the screen, as the second call finding nothing shows.
  ASSERT_TRUE(sdk.ads.watch());
  sdk.seconds(0.1);
  EXPECT_EQ(rewards, 2);
  EXPECT_FALSE(sdk.ads.watch());  // nothing open any more
}

TEST(StandInAds, ADestroyedAdReportsNothing) {
  Sdk sdk;
  int events = 0;
  auto ad = sdk.ads.create_interstitial("unit");
  ad->set_events({.loaded = [&] { ++events; }, .failed_to_load = [&](const AdError&) { ++events; }});
  ad->load({});
  // Half of the load time: the load is under way but unanswered when the ad is destroyed. The
  // second that follows passes the moment at which it would have answered.
  sdk.seconds(0.5);
  ad->destroy();
  sdk.seconds(1);
  EXPECT_EQ(events, 0);
  // Showing a destroyed ad is allowed and does nothing.
  ad->show();
  EXPECT_EQ(sdk.ads.open_format(), "none");
}

TEST(StandInAds, OneFullScreenAdAtATime) {
  Sdk sdk;
  auto first = sdk.ads.create_interstitial("unit");
  auto second = sdk.ads.create_rewarded("unit");
  first->load({});
  second->load({});
  sdk.seconds(1.1);
  first->show();
  // Refused because the interstitial is open. The refusal leaves the ad loaded, does not count as
  // shown and is logged.
  second->show();
  EXPECT_EQ(sdk.ads.open_format(), "interstitial");
  EXPECT_EQ(sdk.ads.shown(Format::rewarded), 0);
  EXPECT_TRUE(second->is_loaded());  // still there to show later
  EXPECT_TRUE(sdk.log.contains("the interstitial is on screen; the rewarded is not shown"));
}

TEST(StandInAds, OffAndroidEveryCallIsAcceptedAndNothingLoadsOrShows) {
  Sdk sdk(PlatformKind::web);
  bool init = false;
  int events = 0;
  // Initialising still answers off Android, so a game waiting for it is not held up.
  sdk.ads.initialize([&](const InitializationStatus&) { init = true; });
  auto ad = sdk.ads.create_interstitial("unit");
  ad->set_events({.loaded = [&] { ++events; }, .failed_to_load = [&](const AdError&) { ++events; }});
  ad->load({});
  auto banner = sdk.ads.create_banner("unit", kBannerSize, 0, 0);
  banner->load({});
  // Three times the load time, and neither event comes: a load here does not even report a
  // failure.
  sdk.seconds(3);
  EXPECT_TRUE(init);
  EXPECT_EQ(events, 0);
  EXPECT_FALSE(sdk.ads.banner_showing());
  DrawItems drawn;
  sdk.ads.emit_draw(drawn);
  EXPECT_TRUE(drawn.empty());
}

TEST(StandInAds, TheOverlayShowsTheCountdownThenACloseControl) {
  Sdk sdk;
  auto ad = sdk.ads.create_interstitial("unit");
  ad->load({});
  sdk.seconds(1.1);
  ad->show();
  sdk.frame();
  auto texts = [&] {
    DrawItems drawn;
    sdk.ads.emit_draw(drawn);
    std::string all;
    // The bar after each text makes it possible to look for a whole label: "|Close|" does not
    // match "Close in 5".
    for (const auto& d : drawn) all += d.text + "|";
    return all;
  };
  EXPECT_NE(texts().find("TEST AD"), std::string::npos);
  EXPECT_NE(texts().find("Close in 5"), std::string::npos);
  InputState tap;
  tap.released = true;
  const Vec2 close_button{350, 210};
  // While an ad is open it takes the tap even when the tap has no effect, so the game underneath
  // does not react to it.
  EXPECT_TRUE(sdk.ads.take_input(tap, close_button));  // taken, but too early to close
  EXPECT_EQ(sdk.ads.open_format(), "interstitial");
  sdk.seconds(StandInAds::kCloseAfter);
  EXPECT_NE(texts().find("|Close|"), std::string::npos);
  // The close takes effect within the call, with no frame in between, so the same tap offered
  // again is left to the game.
  sdk.ads.take_input(tap, close_button);
  EXPECT_EQ(sdk.ads.open_format(), "none");
  EXPECT_FALSE(sdk.ads.take_input(tap, close_button));  // nothing open: the game gets the input
}

}  // namespace
}  // namespace corv::testing
