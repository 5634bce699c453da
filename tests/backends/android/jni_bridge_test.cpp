// The Android app's bridge to Java, run in a real Java VM: the Java classes of android/ with providers
// that answer from threads of their own, as an ads SDK and the platform's dialogs do.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "backends/android/jni_ads.h"
#include "backends/android/jni_bridge.h"
#include "backends/android/jni_dialogs.h"
#include "wait_for.h"

namespace corv::android {
namespace {

// One VM a process (a VM cannot be made twice), with the bridge attached and the scripted providers in.
JavaVM* test_vm() {
  // The initialiser of a function-local static runs once, on the first call, and its result is
  // kept even when it is null. After a failed start no test tries again: each one stops at the
  // check in SetUp.
  static JavaVM* vm = [] {
    // The option holds a bare pointer into this string, so the string has to live until
    // JNI_CreateJavaVM has returned. The casts are there because JavaVMOption takes a char* and
    // not a const one.
    std::string classpath = std::string("-Djava.class.path=") + CORV_ANDROID_TEST_JAR;
    JavaVMOption options[] = {{const_cast<char*>(classpath.c_str()), nullptr},
                              {const_cast<char*>("-Xrs"), nullptr},
                              {const_cast<char*>("-Xmx64m"), nullptr},
                              {const_cast<char*>("-XX:+UseSerialGC"), nullptr}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    // Has to equal the number of entries in options. An option added above without raising this
    // count is not passed on.
    args.nOptions = 4;
    args.options = options;
    JavaVM* made = nullptr;
    JNIEnv* e = nullptr;
    // Creating the VM also attaches the calling thread, and e is the environment of that thread
    // alone. The cast gives every return of the lambda the same type, which its deduced return
    // type requires.
    if (JNI_CreateJavaVM(&made, reinterpret_cast<void**>(&e), &args) != JNI_OK) return static_cast<JavaVM*>(nullptr);
    std::string error;
    if (!attach(made, error)) {
      ADD_FAILURE() << error;
      return static_cast<JavaVM*>(nullptr);
    }
    // FindClass wants slashes where Java source has dots. The install happens once a process, so
    // all the tests here share these two providers, while each test has a JniAds of its own.
    for (const char* provider : {"org/corvanth/app/ScriptedAdsProvider", "org/corvanth/app/ScriptedDialogsProvider"}) {
      jclass cls = e->FindClass(provider);
      e->CallStaticVoidMethod(cls, e->GetStaticMethodID(cls, "install", "()V"));
    }
    return made;
  }();
  return vm;
}

// A static String method of a test provider: what it recorded.
std::string recorded(const char* cls_name, const char* method) {
  JNIEnv* e = env();
  jclass cls = e->FindClass(cls_name);
  // The descriptor "()Ljava/lang/String;" names a method without parameters that returns a String.
  // It has to match the Java method exactly or the lookup finds nothing.
  auto text = static_cast<jstring>(e->CallStaticObjectMethod(cls, e->GetStaticMethodID(cls, method, "()Ljava/lang/String;")));
  std::string out = from_java(e, text);
  // The test thread does not return into Java between calls, so local references would pile up
  // until it detached. This matters because ads_calls() also runs inside a polling loop.
  e->DeleteLocalRef(text);
  e->DeleteLocalRef(cls);
  return out;
}
std::string ads_calls() { return recorded("org/corvanth/app/ScriptedAdsProvider", "calls"); }
std::string dialogs_shown() { return recorded("org/corvanth/app/ScriptedDialogsProvider", "shown"); }

// Members are built before SetUp runs, so in the first test JniAds is constructed before there is
// a VM. The VM is first needed by the calls in the test body.
class JniBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(test_vm(), nullptr) << "no Java VM"; }

  // Polls, as the main loop does each frame, until `done` holds.
  template <class Done>
  bool poll_until(Done done) {
    // Polls before it asks, so an event delivered by this very poll already counts. The providers
    // answer from their own threads, but their callbacks are expected inside ads.poll().
    return testing::wait_for([&] {
      ads.poll(0);
      return done();
    });
  }
  // Records an event, checking that it runs on the main loop (this thread).
  std::function<void()> note(std::string what) {
    // Takes a copy of the name, since the callback outlives the call to note(). The events vector
    // has no lock: that is sound only while callbacks stay on the main loop, which the thread
    // check watches.
    return [this, what] {
      EXPECT_EQ(std::this_thread::get_id(), main_thread);
      events.push_back(what);
    };
  }

  // Declared before ads, which is initialised with it. Members are destroyed in reverse order, so
  // the log also outlives the ads.
  SilentLog log;
  JniAds ads{log};
  std::vector<std::string> events;
  std::thread::id main_thread = std::this_thread::get_id();
};

TEST_F(JniBridgeTest, ARewardedAdLoadsShowsAndRewardsOnTheMainLoop) {
  auto rewarded = ads.create_rewarded("unit-rewarded");
  RewardedAd::Events ev;
  ev.loaded = note("loaded");
  ev.opening = note("opening");
  // Here std::to_string gets a floating-point amount and prints six decimals, so a reward of 5
  // reads "5.000000" in the expected list.
  ev.user_earned_reward = [this](const Reward& r) { events.push_back("earned " + r.type + " " + std::to_string(r.amount)); };
  ev.closed = note("closed");
  rewarded->set_events(ev);
  rewarded->load(AdRequestBuilder().add_keyword("puzzle").add_keyword("escape").build());
  // The provider's thread may have answered by now, but the state the game sees is not to change
  // before a poll.
  EXPECT_FALSE(rewarded->is_loaded()) << "a load is reported by the SDK, not taken for granted";
  ASSERT_TRUE(poll_until([&] { return rewarded->is_loaded(); }));
  // The record is searched for a part, not compared whole, because it can hold other calls too.
  // The keywords have to arrive in the order they were added, joined by a comma.
  EXPECT_NE(ads_calls().find("format 2 unit-rewarded [puzzle,escape] orientation 0"), std::string::npos) << ads_calls();

  rewarded->show();
  ASSERT_TRUE(poll_until([&] { return events.size() == 4; }));
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "earned coins 5.000000", "closed"}));
  // Showing uses the ad up; another show needs another load.
  EXPECT_FALSE(rewarded->is_loaded());
}

TEST_F(JniBridgeTest, LoadFailuresReachTheGameWithTheSdksMessage) {
  auto interstitial = ads.create_interstitial("fail-interstitial");
  std::string failed;
  interstitial->set_events({.failed_to_load = [&](const AdError& e) { failed = e.message; }});
  interstitial->load({});

  std::optional<AdError> open_error;
  bool open_done = false;
  // This load has no ad object to ask beforehand: the callback gets either an ad or an error. The
  // separate open_done flag tells "answered without an error" from "not answered yet".
  ads.load_app_open("fail-open", ScreenOrientation::portrait, {},
                    [&](std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error) {
                      open_done = true;
                      EXPECT_EQ(ad, nullptr);
                      open_error = error;
                    });
  // The two loads are independent and may fail in either order, so the wait is for both.
  ASSERT_TRUE(poll_until([&] { return !failed.empty() && open_done; }));
  EXPECT_EQ(failed, "no fill for fail-interstitial");
  ASSERT_TRUE(open_error);
  EXPECT_EQ(open_error->message, "no fill for fail-open");
  EXPECT_FALSE(interstitial->is_loaded());
  // An empty request is recorded as "[]", and portrait as orientation 1, where the rewarded ad
  // above had 0.
  EXPECT_NE(ads_calls().find("format 3 fail-open [] orientation 1"), std::string::npos) << ads_calls();
}

TEST_F(JniBridgeTest, ARewardedInterstitialReportsEveryFullScreenEvent) {
  std::shared_ptr<RewardedInterstitialAd> loaded;
  ads.load_rewarded_interstitial("unit-ri", {}, [&](std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError> e) {
    EXPECT_FALSE(e);
    // Keeps the ad alive after the callback returns; the events and the show below need it.
    loaded = std::move(ad);
  });
  ASSERT_TRUE(poll_until([&] { return loaded != nullptr; }));
  FullScreenEvents ev;
  ev.presented = note("presented");
  ev.impression = note("impression");
  ev.paid = [this](const AdValue& v) { events.push_back("paid " + v.currency_code + " " + std::to_string(v.value)); };
  ev.dismissed = note("dismissed");
  loaded->set_events(ev);
  // The reward callback goes in with show() and not with the events, yet the reward must still
  // take its place between "paid" and "dismissed".
  loaded->show([this](const Reward& r) { events.push_back("earned " + r.type); });
  ASSERT_TRUE(poll_until([&] { return events.size() == 5; }));
  EXPECT_EQ(events, (std::vector<std::string>{"presented", "impression", "paid EUR 1250", "earned coins", "dismissed"}));
}

TEST_F(JniBridgeTest, ADestroyedAdHearsNothingMore) {
  auto banner = ads.create_banner("unit-banner", kBannerSize, 10, 20);
  auto interstitial = ads.create_interstitial("unit-interstitial");
  interstitial->set_events({.loaded = note("loaded")});
  interstitial->load({});
  // Two ways to end an ad are covered: an explicit destroy() with the reference still held, and
  // the last reference dropped. The interstitial is destroyed with its load under way.
  interstitial->destroy();
  banner.reset();  // dropping the last reference destroys it too
  // The SDK reports the load whether or not it came after the destroy: nothing may run.
  ASSERT_TRUE(testing::wait_for([] { return ads_calls().find("reported unit-interstitial") != std::string::npos; }));
  const std::string calls = ads_calls();
  EXPECT_NE(calls.find("unit-banner 320x50 at 10,20"), std::string::npos) << calls;
  // Up to here the main loop has not been polled, so a load event wrongly kept for the destroyed
  // ad would still be waiting and would run in one of these polls.
  for (int i = 0; i < 20; ++i) ads.poll(0);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(interstitial->is_loaded());
}

TEST_F(JniBridgeTest, TheSdksOwnReportsReachTheirCallbacksOnce) {
  int initialized = 0, inspector = 0;
  std::vector<AppState> states;
  ads.subscribe_app_state([&](AppState s) { states.push_back(s); });
  ads.set_request_configuration(RequestConfigurationBuilder().set_tag_for_child_directed_treatment(1).set_test_device_ids({"A1", "B2"}).build());
  ads.initialize([&](const InitializationStatus& s) {
    EXPECT_TRUE(s.ready);
    ++initialized;
  });
  ads.open_ad_inspector([&](std::optional<AdError> e) {
    EXPECT_FALSE(e);
    ++inspector;
  });
  JNIEnv* e = env();
  jclass native_ads = e->FindClass("org/corvanth/app/NativeAds");
  // Calls the Java entry point for app state directly, with false for "not in the foreground". It
  // has to reach the subscriber as AppState::background.
  e->CallStaticVoidMethod(native_ads, e->GetStaticMethodID(native_ads, "appState", "(Z)V"), JNI_FALSE);
  bool ran_on_main = false;
  // The thread is joined before the first poll, so the action has to be kept by ads after its
  // sender has ended, and then run on the polling thread.
  std::thread([&] { ads.run_on_main_thread([&] { ran_on_main = std::this_thread::get_id() == main_thread; }); }).join();

  ASSERT_TRUE(poll_until([&] { return initialized == 1 && inspector == 1 && !states.empty() && ran_on_main; }));
  EXPECT_EQ(states, std::vector<AppState>{AppState::background});
  EXPECT_NE(ads_calls().find("configure 1 A1,B2"), std::string::npos) << ads_calls();
  // The wait above ends at the first report; the further polls would bring out a second one.
  for (int i = 0; i < 5; ++i) ads.poll(0);
  EXPECT_EQ(initialized, 1);
}

TEST_F(JniBridgeTest, DialogsShowOneAtATimeAndAnswerOnTheMainLoop) {
  JniDialogs dialogs(log);
  int button = -1;
  // Both start with a value, not empty. The time has to turn into nullopt, and had it begun that
  // way a callback that never ran would look like a cancelled picker.
  std::optional<DialogDate> date{DialogDate{}};
  std::optional<DialogTime> time{DialogTime{1, 1}};
  bool time_answered = false;
  const std::string title = "Schlüssel — 鍵 🗝";
  // The empty third label is passed on as it is and shows up as the bare end of "[Yes|No|]".
  dialogs.show_dialog(title, "Open it?", {"Yes", "No", ""}, [&](int b) { button = b; });
  dialogs.pick_date({2026, 2, 28}, [&](std::optional<DialogDate> d) { date = d; });
  dialogs.pick_time({23, 59}, [&](std::optional<DialogTime> t) {
    time = t;
    time_answered = true;
  });
  EXPECT_TRUE(dialogs.open());
  EXPECT_EQ(dialogs_shown(), "message " + title + " / Open it? [Yes|No|]") << "only the first is on screen";

  // The time picker was asked for last and dialogs go one at a time, so its answer means the other
  // two have been answered as well.
  ASSERT_TRUE(poll_until([&] { return time_answered; }));
  EXPECT_EQ(button, 1);
  EXPECT_EQ(date, (DialogDate{2027, 2, 28}));
  EXPECT_EQ(time, std::nullopt) << "a cancelled picker answers nothing";
  EXPECT_FALSE(dialogs.open());
  EXPECT_EQ(dialogs_shown(), "message " + title + " / Open it? [Yes|No|]\ndate 2026-2-28\ntime 23:59");
}

TEST_F(JniBridgeTest, TextCrossesAsUnicode) {
  JNIEnv* e = env();
  // Bytes that are not valid UTF-8 each become U+FFFD, written EF BF BD: the two bytes of the cut
  // sequence give two of them, the three of the surrogate give three. The key emoji lies beyond 16
  // bits and needs a surrogate pair in Java, yet must come back as ordinary four-byte UTF-8. The
  // literal is split after \xff because the escape would otherwise take the b as another hex
  // digit.
  const struct {
    std::string in, out;
  } cases[] = {{"plain", "plain"},
               {"Schlüssel — 鍵 🗝", "Schlüssel — 鍵 🗝"},
               {"", ""},
               {"a\xff" "b", "a\xEF\xBF\xBD" "b"},           // a stray byte
               {"\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD"},       // a cut sequence
               {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},       // an overlong form
               {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}};  // a surrogate
  for (const auto& c : cases) {
    jstring s = to_java(e, c.in);
    EXPECT_EQ(from_java(e, s), c.out) << c.in;
    e->DeleteLocalRef(s);
  }
  // A null reference reads as empty text, so callers need no check of their own.
  EXPECT_EQ(from_java(e, nullptr), "");
}

}  // namespace
}  // namespace corv::android
