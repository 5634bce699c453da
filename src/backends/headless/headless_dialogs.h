#pragma once
// Dialogs without a screen: the open dialog is recorded and answered by code (tests, the script driver).
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/dialog_queue.h"
#include "platform/services/dialogs.h"
#include "platform/services/scripted_dialogs.h"

namespace corv {

class HeadlessDialogs : public NativeDialogs, public ScriptedDialogs {
 public:
  using Kind = Request::Kind;

  void show_dialog(const std::string& title, const std::string& message, const std::array<std::string, 3>& buttons,
                   ButtonCallback done) override {
    queue_.show_dialog(title, message, buttons, std::move(done));
  }
  void pick_date(DialogDate initial, DateCallback done) override { queue_.pick_date(initial, std::move(done)); }
  void pick_time(DialogTime initial, TimeCallback done) override { queue_.pick_time(initial, std::move(done)); }
  bool open() const override { return !queue_.empty(); }
  // The dialog on screen, or nullptr.
  const Request* current() const { return queue_.current(); }

  // Chooses the button with this label on the open message dialog; false when there is none.
  bool answer(const std::string& label) {
    const int i = queue_.button_index(label);
    if (i < 0) return false;
    Request r = queue_.pop();
    if (r.on_button) r.on_button(i);
    return true;
  }
  // Answers the open date picker (nullopt: cancel); false when no date picker is open.
  bool answer_date(std::optional<DialogDate> date) {
    if (!open_kind(Kind::date)) return false;
    Request r = queue_.pop();
    if (r.on_date) r.on_date(date);
    return true;
  }
  bool answer_time(std::optional<DialogTime> time) {
    if (!open_kind(Kind::time)) return false;
    Request r = queue_.pop();
    if (r.on_time) r.on_time(time);
    return true;
  }

  // For scripts: a message dialog's shown labels; a picker's "OK" (keeps the shown value) and "Cancel".
  std::vector<std::string> open_buttons() const override {
    std::vector<std::string> out;
    const Request* r = current();
    if (!r) return out;
    if (r->kind != Kind::message) return {"OK", "Cancel"};
    for (const auto& b : r->buttons)
      if (!b.empty()) out.push_back(b);
    return out;
  }
  bool press_button(const std::string& label) override {
    const Request* r = current();
    if (!r) return false;
    if (r->kind == Kind::message) return answer(label);
    if (label != "OK" && label != "Cancel") return false;
    const bool ok = label == "OK";
    if (r->kind == Kind::date) return answer_date(ok ? std::optional<DialogDate>(r->date) : std::nullopt);
    return answer_time(ok ? std::optional<DialogTime>(r->time) : std::nullopt);
  }

 private:
  bool open_kind(Kind kind) const { return current() && current()->kind == kind; }
  DialogQueue queue_;
};

}  // namespace corv
