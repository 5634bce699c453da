/*
 * Turns dialog calls into requests and appends them to one queue, whose front is the dialog on
 * screen. Labels, dates and times are put right on entry, before a request is queued. No callback
 * runs here: pop hands over the request with its callback still inside.
 */
#include "platform/services/dialog_queue.h"

#include <algorithm>
#include <utility>

namespace corv {

void DialogQueue::show_dialog(const std::string& title, const std::string& message,
                              const std::array<std::string, 3>& buttons, NativeDialogs::ButtonCallback done) {
  Request r;
  r.title = title;
  r.message = message;
  r.buttons = buttons;
  if (std::all_of(buttons.begin(), buttons.end(), [](const std::string& b) { return b.empty(); })) r.buttons[0] = "OK";
  r.on_button = std::move(done);
  queue_.push_back(std::move(r));
}

void DialogQueue::pick_date(DialogDate initial, NativeDialogs::DateCallback done) {
  Request r;
  r.kind = Request::Kind::date;
  r.title = "Choose a date";
  initial.month = std::clamp(initial.month, 1, 12);
  // Needs the month clamped first, as it sets the last day: day 30 of month 2 in 2023 becomes 28.
  initial.day = std::clamp(initial.day, 1, days_in_month(initial.year, initial.month));
  r.date = initial;
  r.on_date = std::move(done);
  queue_.push_back(std::move(r));
}

void DialogQueue::pick_time(DialogTime initial, NativeDialogs::TimeCallback done) {
  Request r;
  r.kind = Request::Kind::time;
  r.title = "Choose a time";
  r.time = {std::clamp(initial.hour, 0, 23), std::clamp(initial.minute, 0, 59)};
  r.on_time = std::move(done);
  queue_.push_back(std::move(r));
}

// An empty label never matches, since it marks a hidden button. Hidden buttons still count: with
// "Yes", "" and "No", the label "No" gives 2.
int DialogQueue::button_index(std::string_view label) const {
  if (queue_.empty() || queue_.front().kind != Request::Kind::message || label.empty()) return -1;
  for (int i = 0; i < 3; ++i)
    if (queue_.front().buttons[static_cast<std::size_t>(i)] == label) return i;
  return -1;
}

DialogQueue::Request DialogQueue::pop() {
  Request r = std::move(queue_.front());
  queue_.pop_front();
  return r;
}

}  // namespace corv
