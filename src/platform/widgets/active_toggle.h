#pragma once
// Shows and hides another node: `toggle` flips the target's own active flag. Bind a Button to it to
// open and close a panel without code.
#include "platform/scene/component.h"

namespace corv {

class Node;

class ActiveToggle : public Component {
 public:
  Node* target = nullptr;

  // Flips the target; a toggle without a target is a content error.
  void toggle();
  // Sets the target's own flag.
  void set_shown(bool shown);
};

}  // namespace corv
