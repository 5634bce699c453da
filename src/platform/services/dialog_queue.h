#pragma once
// The dialogs a backend was asked for, in order: the first is on screen, the others wait for it. Every
// backend queues the same requests: a message without labels gets "OK"; a picker is titled and starts
// from a valid date or time.
#include <array>
#include <deque>
#include <string>
#include <string_view>

#include "platform/services/dialogs.h"

namespace corv {

class DialogQueue {
 public:
  using Request = NativeDialogs::Request;

  void show_dialog(const std::string& title, const std::string& message, const std::array<std::string, 3>& buttons,
                   NativeDialogs::ButtonCallback done);
  void pick_date(DialogDate initial, NativeDialogs::DateCallback done);
  void pick_time(DialogTime initial, NativeDialogs::TimeCallback done);

  bool empty() const { return queue_.empty(); }
  // The dialog on screen, or nullptr.
  const Request* current() const { return queue_.empty() ? nullptr : &queue_.front(); }
  Request* current() { return queue_.empty() ? nullptr : &queue_.front(); }
  // The index of the open message dialog's shown button with this label, or -1.
  int button_index(std::string_view label) const;
  // Takes the dialog on screen off the queue (the queue must not be empty); its answer is given after
  // this, so a callback that asks for another dialog queues it behind the ones waiting.
  Request pop();

 private:
  std::deque<Request> queue_;
};

}  // namespace corv
