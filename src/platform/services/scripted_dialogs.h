#pragma once
// What the script driver needs of a backend's dialogs to answer them by button label.
#include <optional>
#include <string>
#include <vector>

#include "platform/base/math.h"

namespace corv {

class ScriptedDialogs {
 public:
  virtual ~ScriptedDialogs() = default;
  // The buttons of the open dialog by label (a picker's include "OK" and "Cancel"); empty when none is open.
  virtual std::vector<std::string> open_buttons() const = 0;
  // Where that button is drawn, in world space; nullopt for dialogs that are not drawn.
  virtual std::optional<Rect> button_area(const std::string&) const { return std::nullopt; }
  // Chooses the button directly, as a press on it would; false when the open dialog has none.
  virtual bool press_button(const std::string& label) = 0;
};

}  // namespace corv
