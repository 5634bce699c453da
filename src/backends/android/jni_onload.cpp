// The engine's library in the Android app: Java loads it (System.loadLibrary), which hands the VM to the
// bridge while the app's class loader can still find the bridge's classes.
#include <android/log.h>
#include <jni.h>

#include <string>

#include "backends/android/jni_bridge.h"

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
  std::string error;
  if (!corv::android::attach(vm, error)) {
    __android_log_print(ANDROID_LOG_ERROR, "corvanth", "the Java bridge is missing: %s", error.c_str());
  }
  return JNI_VERSION_1_6;
}
