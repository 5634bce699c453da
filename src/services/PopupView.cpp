/*
 * Each button handler passes its texts or start value to the dialog facility and returns at once;
 * the answer comes later through a callback that ends in `DebugLog`. Callbacks hold a weak
 * reference to `alive_` and check it before touching the panel. Without a facility, a handler does
 * nothing beyond the warning from `dialogs`.
 */
#include "services/PopupView.h"

#include <array>
#include <cstdio>
#include <memory>

#include "platform/scene/scene.h"
#include "platform/services/dialogs.h"
#include "platform/widgets/text_label.h"

namespace corv {

namespace {

// Pads to two digits: 5 becomes "05", 12 stays "12".
std::string two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

std::string date_text(const DialogDate& d, const DialogTime& t) {
  return std::to_string(d.year) + "-" + two(d.month) + "-" + two(d.day) + " " + two(t.hour) + ":" + two(t.minute) +
         ":00";
}

}  // namespace

NativeDialogs* PopupView::dialogs() {
  NativeDialogs* d = scene().services().dialogs;
  if (!d) scene().log().warning("no native dialogs on this platform");
  return d;
}

void PopupView::DebugLog(const std::string& text) {
  // The label is optional; the log line is written either way.
  if (txtLog) txtLog->text = text;
  scene().log().debug(text);
}

void PopupView::show(const std::string& title, const std::string& message, const std::array<std::string, 3>& labels,
                     const std::array<std::string, 3>& answers) {
  NativeDialogs* dialogs = this->dialogs();
  if (!dialogs) return;
  // The panel may be gone when the answer comes.
  auto alive = std::weak_ptr<char>(alive_);
  // `answers` is captured by copy because the caller's arrays are temporaries that are gone when
  // the button is pressed.
  dialogs->show_dialog(title, message, labels, [this, alive, answers](int button) {
    // An index outside 0 to 2, or a button with an empty answer, logs nothing.
    if (alive.expired() || button < 0 || button > 2 || answers[button].empty()) return;
    DebugLog(answers[button]);
  });
}

void PopupView::OnDialogInfo() {
  show("Info popup", "Welcome To Native Popup", {"Ok", "", ""}, {"OK Button pressed", "", ""});
}

void PopupView::OnDialogConfirm() {
  show("Confirm popup", "Do you wants about app?", {"Yes", "No", ""}, {"Yes Button pressed", "No Button pressed", ""});
}

void PopupView::OnDialogConfirm1() {
  show("Confirm popup", "Do you wants about app?", {"Yes", "No1", ""}, {"Yes Button pressed", "No Button pressed", ""});
}

void PopupView::OnDialogNeutral() {
  show("Like this game?", "Please rate to support future updates!", {"Rate app", "later", "No, thanks"},
       {"Rate Button pressed", "Later Button pressed", "No Button pressed"});
}

void PopupView::OnDialogNeutral1() {
  // The empty middle label keeps "No, thanks" at index 2, matching its answer.
  show("Like this game?", "Please rate to support future updates!", {"Rate app", "", "No, thanks"},
       {"Rate Button pressed", "Later Button pressed", "No Button pressed"});
}

void PopupView::OnDatePicker() {
  NativeDialogs* dialogs = this->dialogs();
  if (!dialogs) return;
  const DialogDate start{1992, 5, 10};
  auto alive = std::weak_ptr<char>(alive_);
  dialogs->pick_date(start, [this, alive, start](std::optional<DialogDate> chosen) {
    // Without a chosen date the start date is logged, as "1992-05-10" followed by the default
    // time.
    if (!alive.expired()) DebugLog(date_text(chosen.value_or(start), DialogTime{}));
  });
}

void PopupView::OnTimePicker() {
  NativeDialogs* dialogs = this->dialogs();
  if (!dialogs) return;
  const DialogTime start{12, 0};
  auto alive = std::weak_ptr<char>(alive_);
  dialogs->pick_time(start, [this, alive, start](std::optional<DialogTime> chosen) {
    // Only the time is picked; the date part is that of a default `DialogDate`.
    if (!alive.expired()) DebugLog(date_text(DialogDate{}, chosen.value_or(start)));
  });
}

}  // namespace corv
