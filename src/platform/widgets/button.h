#pragma once
// A button: a release over the same button that was pressed calls each binding's handler (a public
// handler by name on a component of the target node, with a fixed argument), then the listeners
// added from code. Needs a BoxCollider on the same node to receive the pointer.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/handler.h"

namespace corv {

struct ButtonBinding {
  Node* target = nullptr;
  std::string component;  // class name on the target; empty: the first component that has the handler
  std::string handler;
  HandlerArg argument;    // none, int, float, bool, text or a node
};

class Button : public Component {
 public:
  Button() = default;
  // Copies keep the bindings, not the listeners added from code.
  Button(const Button& other) : Component(other), bindings(other.bindings), interactable(other.interactable) {}

  std::vector<ButtonBinding> bindings;
  bool interactable = true;

  void add_listener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  void remove_all_listeners() { listeners_.clear(); }
  // Runs the bindings and listeners as a click does. A missing target or handler is logged as an
  // error and the next binding runs.
  void click();

  void on_pointer_down(const PointerEvent&) override;
  void on_pointer_up(const PointerEvent&) override;
  void on_disable() override { pressed_ = false; }

 private:
  void call_binding(std::size_t index, const ButtonBinding& b);
  std::vector<std::function<void()>> listeners_;
  bool pressed_ = false;
};

}  // namespace corv
