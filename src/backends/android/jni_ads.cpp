/*
 * Turns the engine's ad calls into static calls on NativeAds and Java's reports into the game's
 * callbacks. Each ad gets a number that Java sends back with its reports; the registry maps that
 * number to the object, and `dispatch` hands the report to its `on_event`. Reports arrive through
 * the bridge's ad sink and run inside `poll`, so callbacks need no locking here. Ads share
 * ownership of the registry and can therefore outlive the JniAds that made them.
 */
#include "backends/android/jni_ads.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "backends/android/jni_bridge.h"

namespace corv::android {

namespace {

// NativeAds' format and orientation numbers.
enum class JavaFormat : int { banner = 0, interstitial = 1, rewarded = 2, app_open = 3, rewarded_interstitial = 4 };
// Sent as the last argument of the Java load call; a load that names no orientation sends
// kLandscape.
constexpr int kLandscape = 0, kPortrait = 1;

// Calls a static void method of NativeAds; logs what Java threw.
template <class... Args>
void call_ads(Log& log, jmethodID method, Args... args) {
  // The method is null too once the bridge has been detached, since that resets the table it comes
  // from.
  JNIEnv* e = env();
  if (!e || !method) {
    log.error("ads: no Java VM to call");
    return;
  }
  e->CallStaticVoidMethod(java().ads, method, args...);
  std::string what;
  // A pending Java exception must be cleared before the thread makes further JNI calls, so this
  // check follows the call at once.
  if (took_exception(e, what)) log.error("ads: NativeAds threw " + what);
}

// A local reference that is deleted at the end of its scope.
template <class T>
struct Local {
  // Local references are otherwise freed only when the thread returns to Java or detaches, which a
  // long-running native loop may not do for a long time. The environment belongs to one thread, so
  // keep a Local on the thread that made it.
  JNIEnv* e;
  T ref;
  ~Local() {
    if (ref) e->DeleteLocalRef(ref);
  }
};

// Calling an empty std::function throws, and the game may leave callbacks unset.
template <class F, class... Args>
void call_if(const F& f, Args&&... args) {
  if (f) f(std::forward<Args>(args)...);
}

}  // namespace

class JniAd;

struct JniAds::Registry {
  explicit Registry(Log& l) : log(l) {}
  Log& log;
  // Starts at 1 because `dispatch` reads 0 as the SDK itself.
  jlong next_id = 1;
  // Weak, so that the registry does not keep an ad alive once the game has dropped it.
  std::map<jlong, std::weak_ptr<JniAd>> ads;
  // Ads loaded through a callback are kept here until it runs.
  std::map<jlong, std::shared_ptr<JniAd>> loading;
  // Answered once and then cleared; a second `initialize` before the answer replaces the first
  // callback.
  std::function<void(const InitializationStatus&)> initialized;
  // Unlike the two callbacks around it, these stay subscribed and run at each change.
  std::vector<std::function<void(AppState)>> app_state;
  std::function<void(std::optional<AdError>)> inspector_closed;

  void dispatch(const AdEvent& report);
};

// What every format shares: its handle on the Java side, load, show and destroy.
class JniAd : public std::enable_shared_from_this<JniAd> {
 public:
  // The number is taken through the member `registry_`, as the parameter has been moved from by
  // then; this relies on `registry_` being declared before `id_`.
  JniAd(std::shared_ptr<JniAds::Registry> registry, JavaFormat format, std::string unit)
      : registry_(std::move(registry)), format_(format), unit_(std::move(unit)), id_(registry_->next_id++) {}
  // Dropping the last reference also destroys the ad on the Java side, even if the game did not
  // call `destroy`.
  virtual ~JniAd() { destroy_ad(); }
  JniAd(const JniAd&) = delete;
  JniAd& operator=(const JniAd&) = delete;

  jlong id() const { return id_; }
  virtual void on_event(const AdEvent& report) = 0;

 protected:
  void load_ad(const AdRequest& request, int orientation = kLandscape) {
    if (destroyed_) return;
    JNIEnv* e = env();
    if (!e) return registry_->log.error("ads: no Java VM to call");
    Local<jstring> unit{e, to_java(e, unit_)};
    Local<jobjectArray> keywords{e, to_java(e, request.keywords)};
    call_ads(registry_->log, java().ads_load, id_, static_cast<jint>(format_), unit.ref, keywords.ref,
             static_cast<jint>(orientation));
  }
  void show_ad() {
    if (!destroyed_) call_ads(registry_->log, java().ads_show, id_);
  }
  void destroy_ad() {
    if (destroyed_) return;
    // Set first, so that the destructor's later call does nothing and Java is told once. With the
    // number gone from the registry, reports still queued for this ad are dropped.
    destroyed_ = true;
    registry_->ads.erase(id_);
    registry_->loading.erase(id_);
    call_ads(registry_->log, java().ads_destroy, id_);
  }
  bool destroyed() const { return destroyed_; }
  Log& log() { return registry_->log; }

  std::shared_ptr<JniAds::Registry> registry_;
  JavaFormat format_;
  std::string unit_;

 private:
  jlong id_;
  bool destroyed_ = false;
};

namespace {

// Falls back on the event's name when Java sent no text: "failed_to_load" with an empty text gives
// an error that reads "failed_to_load".
AdError error_of(const AdEvent& report) { return AdError{report.text.empty() ? report.event : report.text}; }

// Banners have no callbacks to the game: a failed load is logged and other reports are ignored.
class JniBanner : public JniAd, public BannerView {
 public:
  using JniAd::JniAd;
  void load(const AdRequest& request) override { load_ad(request); }
  void destroy() override { destroy_ad(); }
  void on_event(const AdEvent& report) override {
    if (report.event == "failed_to_load") log().warning("ads: banner " + unit_ + " failed to load: " + report.text);
  }
};

// Interstitial and rewarded ads: made, then loaded and shown; their events share these names.
template <class Interface>
class JniShownAd : public JniAd, public Interface {
 public:
  using JniAd::JniAd;
  void set_events(typename Interface::Events events) override { events_ = std::move(events); }
  void load(const AdRequest& request) override { load_ad(request); }
  bool is_loaded() const override { return loaded_ && !destroyed(); }
  void show() override {
    // Does nothing unless a load has succeeded and the ad is neither opened nor destroyed since.
    if (is_loaded()) show_ad();
  }
  void destroy() override { destroy_ad(); }
  void on_event(const AdEvent& report) override {
    if (report.event == "loaded") {
      // The flag changes before the callback runs, so a `loaded` handler can call `show` right
      // away.
      loaded_ = true;
      call_if(events_.loaded);
    } else if (report.event == "failed_to_load") {
      loaded_ = false;
      call_if(events_.failed_to_load, error_of(report));
    } else if (report.event == "opening") {
      // An opened ad is used up; another `load` must succeed before `show` works again.
      loaded_ = false;
      call_if(events_.opening);
    } else if (report.event == "closed") {
      call_if(events_.closed);
    } else {
      on_other_event(report);
    }
  }

 protected:
  virtual void on_other_event(const AdEvent&) {}
  typename Interface::Events events_;
  bool loaded_ = false;
};

class JniInterstitial : public JniShownAd<InterstitialAd> {
 public:
  using JniShownAd::JniShownAd;
  // For ad 3 with unit "u1" this gives "InterstitialAd #3 (u1, loaded)", or "InterstitialAd #3
  // (u1)" when it is not loaded.
  std::string describe() const override {
    return "InterstitialAd #" + std::to_string(id()) + " (" + unit_ + (is_loaded() ? ", loaded)" : ")");
  }
};

// Adds the two reports that the shared handler passes on: a failed show, which also uses up the
// loaded ad, and the earned reward.
class JniRewarded : public JniShownAd<RewardedAd> {
 public:
  using JniShownAd::JniShownAd;

 private:
  void on_other_event(const AdEvent& report) override {
    if (report.event == "failed_to_show") {
      loaded_ = false;
      call_if(events_.failed_to_show, error_of(report));
    } else if (report.event == "earned") {
      call_if(events_.user_earned_reward, Reward{report.text, report.amount});
    }
  }
};

// App-open and rewarded-interstitial ads: loaded through a callback, then full-screen events.
template <class Interface>
class JniFullScreen : public JniAd, public Interface {
 public:
  using Done = AdsSdk::LoadCallback<Interface>;
  JniFullScreen(std::shared_ptr<JniAds::Registry> registry, JavaFormat format, std::string unit, Done done)
      : JniAd(std::move(registry), format, std::move(unit)), done_(std::move(done)) {}
  void start_load(const AdRequest& request, int orientation) { load_ad(request, orientation); }
  void set_events(FullScreenEvents events) override { events_ = std::move(events); }
  void destroy() override { destroy_ad(); }

  void on_event(const AdEvent& report) override {
    if (report.event == "loaded" || report.event == "failed_to_load") {
      // The callback is empty once the load has been answered, so a repeated load report is
      // ignored.
      if (!done_) return;
      auto keep = shared_from_this();  // the registry's reference goes below
      registry_->loading.erase(id());
      // Moved out before it is called, so the answer is given once even if the callback leads back
      // here.
      Done done = std::exchange(done_, nullptr);
      if (report.event == "loaded") {
        // Set before the callback, which may show the ad at once.
        loaded_ = true;
        done(std::static_pointer_cast<JniFullScreen>(keep), std::nullopt);
      } else {
        // The caller gets no object on failure, so the Java side is released here first.
        destroy_ad();
        done(nullptr, error_of(report));
      }
    } else if (report.event == "opening") {
      call_if(events_.presented);
    } else if (report.event == "failed_to_show") {
      call_if(events_.failed_to_present, error_of(report));
    } else if (report.event == "impression") {
      call_if(events_.impression);
    } else if (report.event == "paid") {
      // The amount travels as a double, and the cast drops any fraction: 1250.0 becomes 1250.
      call_if(events_.paid, AdValue{report.text, static_cast<std::int64_t>(report.amount)});
    } else if (report.event == "closed") {
      call_if(events_.dismissed);
    } else {
      on_other_event(report);
    }
  }

 protected:
  virtual void on_other_event(const AdEvent&) {}
  void show_once() {
    // Clears the flag as the show is requested, without waiting for Java's report, so a second
    // `show` sends nothing.
    if (std::exchange(loaded_, false)) show_ad();
  }

 private:
  Done done_;
  FullScreenEvents events_;
  bool loaded_ = false;
};

class JniAppOpen : public JniFullScreen<AppOpenAd> {
 public:
  using JniFullScreen::JniFullScreen;
  void show() override { show_once(); }
};

class JniRewardedInterstitial : public JniFullScreen<RewardedInterstitialAd> {
 public:
  using JniFullScreen::JniFullScreen;
  void show(std::function<void(const Reward&)> earned) override {
    // Stored before Java is asked to show, ready for the "earned" report.
    earned_ = std::move(earned);
    show_once();
  }

 private:
  void on_other_event(const AdEvent& report) override {
    if (report.event == "earned") call_if(earned_, Reward{report.text, report.amount});
  }
  std::function<void(const Reward&)> earned_;
};

// Creates an ad and enters it under its number. Ads must be made this way: without the entry
// `dispatch` cannot find them, and `shared_from_this` needs an owning shared_ptr.
template <class Ad, class... Args>
std::shared_ptr<Ad> make_ad(const std::shared_ptr<JniAds::Registry>& registry, Args&&... args) {
  auto ad = std::make_shared<Ad>(registry, std::forward<Args>(args)...);
  registry->ads[ad->id()] = ad;
  return ad;
}

}  // namespace

void JniAds::Registry::dispatch(const AdEvent& report) {
  if (report.ad == 0) {
    if (report.event == "initialized") {
      // Taken out before the call, so a callback that calls `initialize` again does not have its
      // new callback wiped. Any text other than "not_ready" counts as ready, an empty one
      // included.
      if (auto done = std::exchange(initialized, nullptr)) done(InitializationStatus{report.text != "not_ready"});
    } else if (report.event == "app_state") {
      // The match is exact; any other text means background.
      const AppState state = report.text == "Foreground" ? AppState::foreground : AppState::background;
      for (auto& changed : app_state) changed(state);
    } else if (report.event == "inspector_closed") {
      if (auto closed = std::exchange(inspector_closed, nullptr)) {
        // An empty text means the inspector closed without an error.
        closed(report.text.empty() ? std::nullopt : std::optional<AdError>(AdError{report.text}));
      }
    }
    return;
  }
  const auto found = ads.find(report.ad);
  if (found == ads.end()) return;  // destroyed meanwhile
  // The locked pointer keeps the ad alive while it handles the report, even if a callback drops
  // the game's last reference.
  if (auto ad = found->second.lock()) ad->on_event(report);
}

// The sink holds the registry and not `this`. The registry keeps a reference to the log, which
// must outlive the ads as well.
JniAds::JniAds(Log& log) : registry_(std::make_shared<Registry>(log)) {
  set_ad_sink([registry = registry_](const AdEvent& report) { registry->dispatch(report); });
}

// Reports still queued find no sink when they run and are dropped.
JniAds::~JniAds() { set_ad_sink(nullptr); }

// An iOS setting, with nothing to do on Android.
void JniAds::set_ios_app_pause_on_background(bool) {}

void JniAds::set_request_configuration(const RequestConfiguration& config) {
  JNIEnv* e = env();
  if (!e) return registry_->log.error("ads: no Java VM to call");
  Local<jobjectArray> ids{e, to_java(e, config.test_device_ids)};
  call_ads(registry_->log, java().ads_set_request_configuration, static_cast<jint>(config.tag_for_child_directed_treatment),
           ids.ref);
}

void JniAds::initialize(std::function<void(const InitializationStatus&)> done) {
  registry_->initialized = std::move(done);
  call_ads(registry_->log, java().ads_initialize);
}

void JniAds::subscribe_app_state(std::function<void(AppState)> changed) {
  registry_->app_state.push_back(std::move(changed));
}

// Deferred to the next `poll` even when called on the main thread.
void JniAds::run_on_main_thread(std::function<void()> action) { post(std::move(action)); }

std::shared_ptr<BannerView> JniAds::create_banner(const std::string& unit_id, AdSize size, int x, int y) {
  // Registered before Java creates the banner, so that its first report finds an owner. The object
  // is returned even when there is no VM.
  auto ad = make_ad<JniBanner>(registry_, JavaFormat::banner, unit_id);
  JNIEnv* e = env();
  if (!e) return ad;
  Local<jstring> unit{e, to_java(e, unit_id)};
  call_ads(registry_->log, java().ads_create_banner, ad->id(), unit.ref, static_cast<jint>(size.width),
           static_cast<jint>(size.height), static_cast<jint>(x), static_cast<jint>(y));
  return ad;
}

// Java hears of this ad, as of a rewarded one, only when `load` is called.
std::shared_ptr<InterstitialAd> JniAds::create_interstitial(const std::string& unit_id) {
  return make_ad<JniInterstitial>(registry_, JavaFormat::interstitial, unit_id);
}

std::shared_ptr<RewardedAd> JniAds::create_rewarded(const std::string& unit_id) {
  return make_ad<JniRewarded>(registry_, JavaFormat::rewarded, unit_id);
}

void JniAds::load_app_open(const std::string& unit_id, ScreenOrientation orientation, const AdRequest& request,
                           LoadCallback<AppOpenAd> done) {
  auto ad = make_ad<JniAppOpen>(registry_, JavaFormat::app_open, unit_id, std::move(done));
  // The local pointer ends with this function and `ads` is weak; without this entry the ad would
  // be destroyed before Java could answer.
  registry_->loading[ad->id()] = ad;
  ad->start_load(request, orientation == ScreenOrientation::portrait ? kPortrait : kLandscape);
}

void JniAds::load_rewarded_interstitial(const std::string& unit_id, const AdRequest& request,
                                        LoadCallback<RewardedInterstitialAd> done) {
  auto ad = make_ad<JniRewardedInterstitial>(registry_, JavaFormat::rewarded_interstitial, unit_id, std::move(done));
  registry_->loading[ad->id()] = ad;
  // The interface takes no orientation for this format, so landscape is sent.
  ad->start_load(request, kLandscape);
}

void JniAds::open_ad_inspector(std::function<void(std::optional<AdError>)> closed) {
  registry_->inspector_closed = std::move(closed);
  call_ads(registry_->log, java().ads_open_inspector);
}

// Drains the bridge's whole queue, dialog answers included, so dialogs depend on this call too.
void JniAds::poll(double) { run_posted(); }

}  // namespace corv::android
