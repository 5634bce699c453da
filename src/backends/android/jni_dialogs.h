#pragma once
// Native dialogs of the Android app: the Java class NativeDialogs shows them (AndroidDialogs: the
// platform's alert, date and time dialogs) and answers through NativeDialogs.onAnswer. One is on
// screen at a time; the answers reach the callbacks on the main loop, when JniAds::poll drains Java's
// reports.
#include "backends/android/jni_bridge.h"
#include "platform/base/log.h"
#include "platform/services/dialog_queue.h"
#include "platform/services/dialogs.h"

namespace corv::android {

class JniDialogs : public NativeDialogs {
 public:
  // Needs an attached VM (android::attach).
  explicit JniDialogs(Log& log);
  ~JniDialogs() override;
  JniDialogs(const JniDialogs&) = delete;
  JniDialogs& operator=(const JniDialogs&) = delete;

  void show_dialog(const std::string& title, const std::string& message, const std::array<std::string, 3>& buttons,
                   ButtonCallback done) override;
  void pick_date(DialogDate initial, DateCallback done) override;
  void pick_time(DialogTime initial, TimeCallback done) override;
  bool open() const override { return !queue_.empty(); }

 private:
  // Asks Java to show the dialog at the front of the queue.
  void show_front();
  void answer(const DialogAnswer& answer);

  Log& log_;
  DialogQueue queue_;
  int shown_id_ = 0;  // the id Java was given for the dialog on screen; 0: none
  int next_id_ = 1;
};

}  // namespace corv::android
