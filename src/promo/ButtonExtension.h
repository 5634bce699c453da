#pragma once
// Binds a button press to a handler called with a fixed value.
#include <functional>
#include <utility>

#include "platform/widgets/button.h"

namespace corv {

class ButtonExtension {
 public:
  template <class T>
  static void AddEventListener(Button& button, T param, std::function<void(T)> handler) {
    button.add_listener([param = std::move(param), handler = std::move(handler)] { handler(param); });
  }
};

class ButtonExtension1 {
 public:
  template <class T>
  static void AddEventListener1(Button& button, T param, std::function<void(T)> handler) {
    ButtonExtension::AddEventListener(button, std::move(param), std::move(handler));
  }
};

}  // namespace corv
