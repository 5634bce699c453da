#pragma once
// Pointer and key state as the backend sees it, in window pixels (origin top-left, y down).
#include "platform/base/math.h"

namespace corv {

// The keys that move the keyboard focus and tap what it is on, pressed during the frame.
struct FocusKeys {
  bool next = false;      // Tab
  bool previous = false;  // Shift+Tab
  bool left = false, right = false, up = false, down = false;  // the arrow keys
  bool activate = false;  // Enter
  bool any() const { return next || previous || left || right || up || down || activate; }
  friend FocusKeys operator|(FocusKeys a, const FocusKeys& b) {
    a.next |= b.next;
    a.previous |= b.previous;
    a.left |= b.left;
    a.right |= b.right;
    a.up |= b.up;
    a.down |= b.down;
    a.activate |= b.activate;
    return a;
  }
};

struct InputState {
  Vec2 pointer;               // window pixels
  bool held = false;          // the primary button is down at the end of the frame
  bool pressed = false;       // it went down during the frame
  bool released = false;      // it went up during the frame (after the press, when both happened)
  bool back_pressed = false;  // the Back key (Escape on the desktop) went down during the frame
  bool overlay_pressed = false;  // the developer overlay's key (F3 on the desktop) went down
  bool reload_pressed = false;   // the reload key (F5 on the desktop) went down
  bool quit_requested = false;
  FocusKeys keys;
};

class Input {
 public:
  virtual ~Input() = default;
  // Called once at the start of every frame.
  virtual InputState poll() = 0;
};

}  // namespace corv
