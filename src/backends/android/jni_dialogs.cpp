/*
 * Shows native dialogs one at a time from a queue. A request made while the queue is empty is
 * shown at once; others wait until `answer` removes the one in front and shows the next. Each
 * showing has its own number, which Java returns with the answer, and answers arrive through the
 * bridge's dialog sink on the main loop.
 */
#include "backends/android/jni_dialogs.h"

#include <algorithm>
#include <utility>

#include "backends/android/jni_bridge.h"

namespace corv::android {

// The sink captures `this`, so the destructor must clear it before the object goes.
JniDialogs::JniDialogs(Log& log) : log_(log) {
  set_dialog_sink([this](const DialogAnswer& a) { answer(a); });
}

JniDialogs::~JniDialogs() { set_dialog_sink(nullptr); }

void JniDialogs::show_dialog(const std::string& title, const std::string& message,
                             const std::array<std::string, 3>& buttons, ButtonCallback done) {
  // Read before the request is added, since the queue is not empty afterwards.
  const bool was_empty = queue_.empty();
  queue_.show_dialog(title, message, buttons, std::move(done));
  if (was_empty) show_front();
}

void JniDialogs::pick_date(DialogDate initial, DateCallback done) {
  const bool was_empty = queue_.empty();
  queue_.pick_date(initial, std::move(done));
  if (was_empty) show_front();
}

void JniDialogs::pick_time(DialogTime initial, TimeCallback done) {
  const bool was_empty = queue_.empty();
  queue_.pick_time(initial, std::move(done));
  if (was_empty) show_front();
}

void JniDialogs::show_front() {
  const Request* r = queue_.current();
  JNIEnv* e = env();
  if (!r || !e) {
    if (r) log_.error("dialogs: no Java VM to call");
    return;
  }
  // A new number for each showing lets `answer` tell a late reply to an earlier dialog from the
  // current one.
  shown_id_ = next_id_++;
  const JavaSide& j = java();
  switch (r->kind) {
    case Request::Kind::message: {
      jstring texts[5] = {to_java(e, r->title), to_java(e, r->message), to_java(e, r->buttons[0]),
                          to_java(e, r->buttons[1]), to_java(e, r->buttons[2])};
      e->CallStaticVoidMethod(j.dialogs, j.dialogs_show_message, static_cast<jint>(shown_id_), texts[0], texts[1],
                              texts[2], texts[3], texts[4]);
      for (jstring s : texts) e->DeleteLocalRef(s);
      break;
    }
    case Request::Kind::date:
      e->CallStaticVoidMethod(j.dialogs, j.dialogs_pick_date, static_cast<jint>(shown_id_),
                              static_cast<jint>(r->date.year), static_cast<jint>(r->date.month),
                              static_cast<jint>(r->date.day));
      break;
    case Request::Kind::time:
      e->CallStaticVoidMethod(j.dialogs, j.dialogs_pick_time, static_cast<jint>(shown_id_),
                              static_cast<jint>(r->time.hour), static_cast<jint>(r->time.minute));
      break;
  }
  std::string what;
  if (took_exception(e, what)) {
    // A dialog that cannot be shown is answered as cancelled, so that the queue moves on.
    log_.error("dialogs: NativeDialogs threw " + what);
    // Posted and not answered directly, so the callback does not run inside the caller's own
    // `show_dialog` or pick call.
    post_dialog_answer(DialogAnswer{shown_id_, 0, 0, 0, true});
  }
}

void JniDialogs::answer(const DialogAnswer& j) {
  if (j.id != shown_id_ || queue_.empty()) return;  // a late or repeated answer
  shown_id_ = 0;
  // Removed before its callback runs, so the callback can queue another dialog.
  Request r = queue_.pop();
  switch (r.kind) {
    case Request::Kind::message: {
      // Cancelled (the Back key): the last shown button, as a dialog's own cancel would choose.
      int button = j.a;
      // The range is tested before the index is used. With buttons "OK", "Cancel" and "", a
      // cancelled dialog skips the empty third and reports 1; if all are empty it reports 0.
      if (j.cancelled || button < 0 || button > 2 || r.buttons[button].empty()) {
        button = 0;
        for (int i = 2; i >= 0; --i) {
          if (!r.buttons[i].empty()) {
            button = i;
            break;
          }
        }
      }
      if (r.on_button) r.on_button(button);
      break;
    }
    case Request::Kind::date:
      if (r.on_date) {
        // The month is checked first, so `days_in_month` gets only 1 to 12. February 30 fails and
        // is passed on as no date, like a cancelled dialog.
        const bool valid = j.b >= 1 && j.b <= 12 && j.c >= 1 && j.c <= days_in_month(j.a, j.b);
        r.on_date(j.cancelled || !valid ? std::nullopt : std::optional<DialogDate>(DialogDate{j.a, j.b, j.c}));
      }
      break;
    case Request::Kind::time:
      if (r.on_time) {
        const bool valid = j.a >= 0 && j.a <= 23 && j.b >= 0 && j.b <= 59;
        r.on_time(j.cancelled || !valid ? std::nullopt : std::optional<DialogTime>(DialogTime{j.a, j.b}));
      }
      break;
  }
  // If the queue was empty, a dialog requested by the callback is already on screen and has set
  // the number; showing the front again would open it twice.
  if (!queue_.empty() && shown_id_ == 0) show_front();
}

}  // namespace corv::android
