#pragma once
// A test panel for the native dialogs: each button shows one kind of dialog; every answer is written
// on the panel's label and to the log.
#include <array>
#include <memory>
#include <string>

#include "platform/scene/component.h"

namespace corv {

class NativeDialogs;
class TextLabel;

class PopupView : public Component {
 public:
  PopupView() = default;
  PopupView(const PopupView& o) : Component(o), txtLog(o.txtLog) {}

  TextLabel* txtLog = nullptr;

  void DebugLog(const std::string& text);
  void OnDialogInfo();
  void OnDialogConfirm();
  void OnDialogConfirm1();
  void OnDialogNeutral();
  void OnDialogNeutral1();
  void OnDatePicker();
  void OnTimePicker();

 private:
  // The dialog facility; nullptr (with a warning) where there is none.
  NativeDialogs* dialogs();
  // Shows a dialog whose buttons log `answers` (by button index); false without a dialog facility.
  void show(const std::string& title, const std::string& message, const std::array<std::string, 3>& labels,
            const std::array<std::string, 3>& answers);

  std::shared_ptr<char> alive_ = std::make_shared<char>();  // answers arriving after destruction are dropped
};

}  // namespace corv
