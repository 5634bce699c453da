#pragma once
// Dialogs drawn in the game window: a modal panel with title, message and buttons, and simple date and
// time pickers (+/- per field). While one is open it takes all pointer input. Scripts press its
// buttons on screen by id (a message button's label; a picker's "OK", "Cancel", "day+", ...).
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/log.h"
#include "platform/services/dialog_queue.h"
#include "platform/services/dialogs.h"
#include "platform/services/overlay.h"
#include "platform/services/scripted_dialogs.h"

namespace corv {

class SdlDialogs : public NativeDialogs, public Overlay, public ScriptedDialogs {
 public:
  explicit SdlDialogs(Log& log) : log_(log) {}

  void show_dialog(const std::string& title, const std::string& message, const std::array<std::string, 3>& buttons,
                   ButtonCallback done) override {
    queue_.show_dialog(title, message, buttons, std::move(done));
  }
  void pick_date(DialogDate initial, DateCallback done) override { queue_.pick_date(initial, std::move(done)); }
  void pick_time(DialogTime initial, TimeCallback done) override { queue_.pick_time(initial, std::move(done)); }
  bool open() const override { return !queue_.empty(); }

  void emit_draw(DrawItems& out) override;
  bool take_input(const InputState& input, Vec2 world) override;

  // World-space rectangle of a button of the open dialog: a message button by its label; a picker's
  // "OK", "Cancel", or a field's "day+", "day-", "month+", "month-", "year+", "year-", "hour+", ... "minute-".
  std::optional<Rect> button_rect(std::string_view id) const;

  std::vector<std::string> open_buttons() const override;
  std::optional<Rect> button_area(const std::string& id) const override { return button_rect(id); }
  bool press_button(const std::string& id) override;
  // The value a picker shows now.
  std::optional<DialogDate> shown_date() const;
  std::optional<DialogTime> shown_time() const;

 private:
  using Kind = Request::Kind;
  struct Button {
    std::string id, label;
    Rect rect;
  };
  std::vector<Button> layout() const;
  void activate(const std::string& id);
  void step_field(Request& r, const std::string& field, int delta);
  template <class F>
  void run_callback(F&& f);

  Log& log_;
  DialogQueue queue_;
  std::string pressed_;  // id of the button under the press
};

}  // namespace corv
