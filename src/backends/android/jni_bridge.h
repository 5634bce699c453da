#pragma once
// The link between the engine and the Java side of the Android app: the Java VM, the Java classes the
// engine calls (NativeAds, NativeDialogs of org.corvanth.app), and the work that Java hands back.
//
// Java reports on threads of its own (the ads SDK's, the UI thread). Its reports are posted here and run
// on the main loop when the engine drains them (JniAds::poll, once a frame); `set_wake` lets the backend
// wake a loop that sleeps while nothing moves.
#include <jni.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corv::android {

// Takes the VM the engine runs in (JNI_OnLoad on Android; a test's own VM elsewhere), finds the Java
// classes with the caller's class loader and registers the native methods. Call it once, on a thread the
// VM knows. False, with `error`, when a class or method is missing.
bool attach(JavaVM* vm, std::string& error);
// Forgets the VM (and the classes found); nothing calls into Java after this.
void detach();
bool attached();

// The calling thread's JNI environment, attaching the thread to the VM first when needed; nullptr
// when no VM is attached.
JNIEnv* env();

// The classes and methods found by attach().
struct JavaSide {
  jclass ads = nullptr, dialogs = nullptr, string = nullptr;
  jmethodID ads_initialize = nullptr, ads_set_request_configuration = nullptr, ads_create_banner = nullptr,
            ads_load = nullptr, ads_show = nullptr, ads_destroy = nullptr, ads_open_inspector = nullptr;
  jmethodID dialogs_show_message = nullptr, dialogs_pick_date = nullptr, dialogs_pick_time = nullptr;
};
const JavaSide& java();

// Text across the border: the engine's UTF-8, Java's UTF-16 (not JNI's modified UTF-8).
jstring to_java(JNIEnv* env, std::string_view text);
std::string from_java(JNIEnv* env, jstring text);  // "" for null
jobjectArray to_java(JNIEnv* env, const std::vector<std::string>& texts);
// True, after logging the exception's text into `what` and clearing it, when the last call threw.
bool took_exception(JNIEnv* env, std::string& what);

// Work for the main loop, from any thread.
void post(std::function<void()> work);
// Runs what was posted so far, in order (main loop only).
void run_posted();
// Called after each post, from the posting thread (e.g. to push an event that wakes the window's loop).
void set_wake(std::function<void()> wake);

// An ad's report from Java, run on the main loop.
struct AdEvent {
  jlong ad = 0;  // 0: the SDK itself (initialized, inspector_closed, app_state)
  std::string event, text;
  double amount = 0;
};
// A dialog's answer: the button (message), the date (a, b, c = year, month, day) or time (a, b = hour, minute).
struct DialogAnswer {
  int id = 0;
  int a = 0, b = 0, c = 0;
  bool cancelled = false;
};
// Where reports go on the main loop; JniAds and JniDialogs set them while they live (main loop only).
void set_ad_sink(std::function<void(const AdEvent&)> sink);
void set_dialog_sink(std::function<void(const DialogAnswer&)> sink);
// Posts an answer for the dialog sink, as Java's NativeDialogs.onAnswer does.
void post_dialog_answer(const DialogAnswer& answer);

}  // namespace corv::android
