/*
 * Holds the process-wide link to Java: the VM, the classes and methods looked up once by `attach`,
 * and a queue of work for the main loop. Native methods called by Java copy their arguments and
 * post them; `run_posted` later runs that work, which passes each report to the sink set for it.
 * Only the queue and the wake function are guarded by the mutex. The Java table is filled by
 * `attach` and read without a lock, so `attach` must finish before other threads use it.
 */
#include "backends/android/jni_bridge.h"

#include <mutex>
#include <utility>

#include "platform/base/utf8.h"

namespace corv::android {

namespace {

constexpr const char* kAdsClass = "org/corvanth/app/NativeAds";
constexpr const char* kDialogsClass = "org/corvanth/app/NativeDialogs";

JavaVM* g_vm = nullptr;
JavaSide g_java;

std::mutex g_posted_mutex;
std::vector<std::function<void()>> g_posted;
std::function<void()> g_wake;

// Read and set without a lock, which holds only while both happen on the main loop.
std::function<void(const AdEvent&)> g_ad_sink;
std::function<void(const DialogAnswer&)> g_dialog_sink;

// Detaches, at its end, a thread this file attached to the VM.
struct ThreadAttachment {
  // Set by `env` only for threads it attached itself. Threads that Java already knows are left
  // alone, as detaching them is not this code's business.
  bool attached = false;
  ~ThreadAttachment() {
    if (attached && g_vm) g_vm->DetachCurrentThread();
  }
};
thread_local ThreadAttachment t_attachment;

void JNICALL on_ad_event(JNIEnv* env, jclass, jlong ad, jstring event, jstring text, jdouble amount) {
  // The strings are converted here, on Java's thread, because the jstring references are valid
  // only until this native method returns.
  post([report = AdEvent{ad, from_java(env, event), from_java(env, text), amount}] {
    if (g_ad_sink) g_ad_sink(report);
  });
}

void JNICALL on_dialog_answer(JNIEnv*, jclass, jint id, jint a, jint b, jint c, jboolean cancelled) {
  post_dialog_answer(DialogAnswer{id, a, b, c, cancelled == JNI_TRUE});
}

bool find_class(JNIEnv* env, const char* name, jclass& out, std::string& error) {
  jclass local = env->FindClass(name);
  if (!local) {
    // A failed lookup leaves a Java exception pending, and most JNI calls are not allowed until it
    // is cleared.
    env->ExceptionClear();
    error = std::string("no Java class ") + name;
    return false;
  }
  // The local reference would not outlast the current native call, while the class is used from
  // later calls and other threads. `detach` deletes the global one.
  out = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  return true;
}

bool find_static(JNIEnv* env, jclass cls, const char* name, const char* signature, jmethodID& out,
                 std::string& error) {
  out = env->GetStaticMethodID(cls, name, signature);
  if (!out) {
    env->ExceptionClear();
    error = std::string("no Java method ") + name + signature;
    return false;
  }
  return true;
}

bool register_natives(JNIEnv* env, std::string& error) {
  // Each signature must match the C++ function after its first two parameters: J, two Strings and
  // D are the ad number, event, text and amount.
  const JNINativeMethod ads[] = {
      {const_cast<char*>("onEvent"), const_cast<char*>("(JLjava/lang/String;Ljava/lang/String;D)V"),
       reinterpret_cast<void*>(&on_ad_event)}};
  const JNINativeMethod dialogs[] = {
      {const_cast<char*>("onAnswer"), const_cast<char*>("(IIIIZ)V"), reinterpret_cast<void*>(&on_dialog_answer)}};
  if (env->RegisterNatives(g_java.ads, ads, 1) != JNI_OK || env->RegisterNatives(g_java.dialogs, dialogs, 1) != JNI_OK) {
    env->ExceptionClear();
    error = "the native methods of NativeAds or NativeDialogs could not be registered";
    return false;
  }
  return true;
}

// Decodes UTF-8; a malformed sequence becomes U+FFFD.
std::u16string to_utf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char32_t c : decode_utf8(text)) {
    if (c >= 0x10000) {
      // Characters beyond 16 bits become a surrogate pair: U+1F600 leaves 0xF600, whose upper bits
      // 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00.
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

}  // namespace

bool attach(JavaVM* vm, std::string& error) {
  // Set before the lookups because `env` reads it.
  g_vm = vm;
  JNIEnv* e = env();
  if (!e) {
    error = "the Java VM gave no environment";
    g_vm = nullptr;
    return false;
  }
  JavaSide java;
  // The chain stops at the first failure, so `error` names that one; the classes come before the
  // methods looked up in them.
  const bool found =
      find_class(e, kAdsClass, java.ads, error) && find_class(e, kDialogsClass, java.dialogs, error) &&
      find_class(e, "java/lang/String", java.string, error) &&
      find_static(e, java.ads, "initialize", "()V", java.ads_initialize, error) &&
      find_static(e, java.ads, "setRequestConfiguration", "(I[Ljava/lang/String;)V",
                  java.ads_set_request_configuration, error) &&
      find_static(e, java.ads, "createBanner", "(JLjava/lang/String;IIII)V", java.ads_create_banner, error) &&
      find_static(e, java.ads, "load", "(JILjava/lang/String;[Ljava/lang/String;I)V", java.ads_load, error) &&
      find_static(e, java.ads, "show", "(J)V", java.ads_show, error) &&
      find_static(e, java.ads, "destroy", "(J)V", java.ads_destroy, error) &&
      find_static(e, java.ads, "openAdInspector", "()V", java.ads_open_inspector, error) &&
      find_static(e, java.dialogs, "showMessage",
                  "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                  java.dialogs_show_message, error) &&
      find_static(e, java.dialogs, "pickDate", "(IIII)V", java.dialogs_pick_date, error) &&
      find_static(e, java.dialogs, "pickTime", "(III)V", java.dialogs_pick_time, error);
  // Stored even after a failed lookup, so that `detach` can delete the global references already
  // made.
  g_java = java;
  if (!found || !register_natives(e, error)) {
    detach();
    return false;
  }
  return true;
}

void detach() {
  // The references are deleted while the VM is still set, since `env` returns null without it.
  if (JNIEnv* e = g_vm ? env() : nullptr) {
    for (jclass cls : {g_java.ads, g_java.dialogs, g_java.string}) {
      if (cls) e->DeleteGlobalRef(cls);
    }
  }
  g_java = {};
  g_vm = nullptr;
}

bool attached() { return g_vm != nullptr && g_java.ads != nullptr; }

JNIEnv* env() {
  if (!g_vm) return nullptr;
  void* e = nullptr;
  // Succeeds when the thread is already attached; otherwise it is attached below and stays so
  // until it ends.
  if (g_vm->GetEnv(&e, JNI_VERSION_1_6) == JNI_OK) return static_cast<JNIEnv*>(e);
  JNIEnv* attached_env = nullptr;
#ifdef __ANDROID__
  // Android's jni.h declares this parameter as JNIEnv**, other JDKs as void**, hence the two
  // forms.
  if (g_vm->AttachCurrentThread(&attached_env, nullptr) != JNI_OK) return nullptr;
#else
  if (g_vm->AttachCurrentThread(reinterpret_cast<void**>(&attached_env), nullptr) != JNI_OK) return nullptr;
#endif
  t_attachment.attached = true;
  return attached_env;
}

const JavaSide& java() { return g_java; }

jstring to_java(JNIEnv* env, std::string_view text) {
  // Goes through UTF-16 because NewStringUTF expects modified UTF-8, which encodes characters
  // beyond U+FFFF differently.
  const std::u16string utf16 = to_utf16(text);
  return env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
}

std::string from_java(JNIEnv* env, jstring text) {
  if (!text) return {};
  const jsize length = env->GetStringLength(text);
  std::u16string utf16(static_cast<std::size_t>(length), u'\0');
  env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(utf16.data()));
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t c = utf16[i];
    const bool high = c >= 0xD800 && c <= 0xDBFF;
    if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      // Joins a pair and steps past its second half: 0xD83D and 0xDE00 give 0x10000 + 0xF400 +
      // 0x200 = U+1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // an unpaired surrogate
    }
    append_utf8(out, c);
  }
  return out;
}

jobjectArray to_java(JNIEnv* env, const std::vector<std::string>& texts) {
  jobjectArray array = env->NewObjectArray(static_cast<jsize>(texts.size()), g_java.string, nullptr);
  // Ends at once if the array could not be created, and null is returned.
  for (std::size_t i = 0; array && i < texts.size(); ++i) {
    jstring s = to_java(env, texts[i]);
    env->SetObjectArrayElement(array, static_cast<jsize>(i), s);
    // Freed on each turn, so a long list does not fill the local reference table.
    env->DeleteLocalRef(s);
  }
  return array;
}

bool took_exception(JNIEnv* env, std::string& what) {
  if (!env->ExceptionCheck()) return false;
  jthrowable thrown = env->ExceptionOccurred();
  // Cleared before `toString` is called, as Java methods must not be called with an exception
  // pending.
  env->ExceptionClear();
  what = "a Java exception";
  if (jclass cls = thrown ? env->GetObjectClass(thrown) : nullptr) {
    if (jmethodID describe = env->GetMethodID(cls, "toString", "()Ljava/lang/String;")) {
      auto text = static_cast<jstring>(env->CallObjectMethod(thrown, describe));
      // `toString` may throw as well; the general text then stays and the second exception is
      // cleared.
      if (!env->ExceptionCheck()) what = from_java(env, text);
      env->ExceptionClear();
      if (text) env->DeleteLocalRef(text);
    }
    env->DeleteLocalRef(cls);
  }
  if (thrown) env->DeleteLocalRef(thrown);
  return true;
}

void post(std::function<void()> work) {
  std::function<void()> wake;
  {
    std::lock_guard lock(g_posted_mutex);
    g_posted.push_back(std::move(work));
    // Copied under the lock but called after it is released, so a wake function may itself call
    // `post` or `set_wake` without deadlock.
    wake = g_wake;
  }
  if (wake) wake();
}

void run_posted() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(g_posted_mutex);
    // The batch is taken in one swap and runs unlocked, so work may post more work. What it posts
    // waits for the next call, which keeps one drain from running on without end.
    batch.swap(g_posted);
  }
  for (auto& work : batch) work();
}

void set_wake(std::function<void()> wake) {
  std::lock_guard lock(g_posted_mutex);
  g_wake = std::move(wake);
}

void set_ad_sink(std::function<void(const AdEvent&)> sink) { g_ad_sink = std::move(sink); }
void set_dialog_sink(std::function<void(const DialogAnswer&)> sink) { g_dialog_sink = std::move(sink); }

void post_dialog_answer(const DialogAnswer& answer) {
  post([answer] {
    if (g_dialog_sink) g_dialog_sink(answer);
  });
}

}  // namespace corv::android
