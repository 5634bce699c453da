#pragma once
// Native dialogs: a message with up to three buttons, and date and time pickers. At most one is on
// screen; a request made while another is open waits for it. Callbacks run on the main loop.
#include <array>
#include <functional>
#include <optional>
#include <string>

namespace corv {

struct DialogDate {
  int year = 2000, month = 1, day = 1;  // month 1..12, day 1..31
  friend bool operator==(const DialogDate&, const DialogDate&) = default;
};

struct DialogTime {
  int hour = 0, minute = 0;  // 0..23, 0..59
  friend bool operator==(const DialogTime&, const DialogTime&) = default;
};

// Days in a month of the Gregorian calendar.
inline int days_in_month(int year, int month) {
  static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 31;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

class NativeDialogs {
 public:
  using ButtonCallback = std::function<void(int button)>;  // 0..2, the index of the chosen label
  using DateCallback = std::function<void(std::optional<DialogDate>)>;  // nullopt: cancelled
  using TimeCallback = std::function<void(std::optional<DialogTime>)>;

  virtual ~NativeDialogs() = default;
  // An empty label hides its button; with no label at all the dialog shows a single "OK" (index 0).
  virtual void show_dialog(const std::string& title, const std::string& message,
                           const std::array<std::string, 3>& buttons, ButtonCallback done) = 0;
  virtual void pick_date(DialogDate initial, DateCallback done) = 0;
  virtual void pick_time(DialogTime initial, TimeCallback done) = 0;
  // True while a dialog or picker is on screen.
  virtual bool open() const = 0;

  // A dialog or picker waiting for its answer, as backends queue them.
  struct Request {
    enum class Kind { message, date, time } kind = Kind::message;
    std::string title, message;
    std::array<std::string, 3> buttons;
    DialogDate date;
    DialogTime time;
    ButtonCallback on_button;
    DateCallback on_date;
    TimeCallback on_time;
  };
};

}  // namespace corv
