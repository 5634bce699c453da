#pragma once
// Dialogs without a screen: the open dialog is recorded and answered by code (tests, the script driver).
#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/services/dialogs.h"
#include "platform/services/scripted_dialogs.h"

namespace corv {

class HeadlessDialogs : public NativeDialogs, public ScriptedDialogs {
 public:
  using Kind = Request::Kind;

  void show_dialog(const std::string& title, const std::string& message, const std::array<std::string, 3>& buttons,
                   ButtonCallback done) override {
    Request r;
    r.title = title;
    r.message = message;
    r.buttons = buttons;
    if (r.buttons[0].empty() && r.buttons[1].empty() && r.buttons[2].empty()) r.buttons[0] = "OK";
    r.on_button = std::move(done);
    queue_.push_back(std::move(r));
  }
  void pick_date(DialogDate initial, DateCallback done) override {
    Request r;
    r.kind = Kind::date;
    r.date = initial;
    r.on_date = std::move(done);
    queue_.push_back(std::move(r));
  }
  void pick_time(DialogTime initial, TimeCallback done) override {
    Request r;
    r.kind = Kind::time;
    r.time = initial;
    r.on_time = std::move(done);
    queue_.push_back(std::move(r));
  }
  bool open() const override { return !queue_.empty(); }
  // The dialog on screen, or nullptr.
  const Request* current() const { return queue_.empty() ? nullptr : &queue_.front(); }

  // Chooses the button with this label on the open message dialog; false when there is none.
  bool answer(const std::string& label) {
    if (queue_.empty() || queue_.front().kind != Kind::message || label.empty()) return false;
    for (int i = 0; i < 3; ++i)
      if (queue_.front().buttons[static_cast<std::size_t>(i)] == label) {
        Request r = pop();
        if (r.on_button) r.on_button(i);
        return true;
      }
    return false;
  }
  // Answers the open date picker (nullopt: cancel); false when no date picker is open.
  bool answer_date(std::optional<DialogDate> date) {
    if (queue_.empty() || queue_.front().kind != Kind::date) return false;
    Request r = pop();
    if (r.on_date) r.on_date(date);
    return true;
  }
  bool answer_time(std::optional<DialogTime> time) {
    if (queue_.empty() || queue_.front().kind != Kind::time) return false;
    Request r = pop();
    if (r.on_time) r.on_time(time);
    return true;
  }

  // For scripts: a message dialog's shown labels; a picker's "OK" (keeps the shown value) and "Cancel".
  std::vector<std::string> open_buttons() const override {
    std::vector<std::string> out;
    if (queue_.empty()) return out;
    if (queue_.front().kind != Kind::message) return {"OK", "Cancel"};
    for (const auto& b : queue_.front().buttons)
      if (!b.empty()) out.push_back(b);
    return out;
  }
  bool press_button(const std::string& label) override {
    if (queue_.empty()) return false;
    const Request& r = queue_.front();
    if (r.kind == Kind::message) return answer(label);
    if (label != "OK" && label != "Cancel") return false;
    const bool ok = label == "OK";
    if (r.kind == Kind::date) return answer_date(ok ? std::optional<DialogDate>(r.date) : std::nullopt);
    return answer_time(ok ? std::optional<DialogTime>(r.time) : std::nullopt);
  }

 private:
  Request pop() {
    Request r = std::move(queue_.front());
    queue_.pop_front();
    return r;
  }
  std::deque<Request> queue_;
};

}  // namespace corv
