#pragma once
// A pointer and keys driven by code (tests, the script driver). Positions are window pixels.
#include "platform/services/input.h"

namespace corv {

class ScriptedInput : public Input {
 public:
  void move_to(Vec2 screen) { state_.pointer = screen; }
  void press() { state_.pressed = true; state_.held = true; }
  void release() { if (state_.held || state_.pressed) { state_.released = true; state_.held = false; } }
  void press_back() { state_.back_pressed = true; }
  void press_overlay_key() { state_.overlay_pressed = true; }
  // Sets the focus keys pressed in the next frame.
  void press_keys(const FocusKeys& keys) { state_.keys = keys; }
  void request_quit() { state_.quit_requested = true; }
  bool held() const { return state_.held; }
  Vec2 position() const { return state_.pointer; }

  InputState poll() override {
    InputState out = state_;
    state_.pressed = state_.released = state_.back_pressed = state_.overlay_pressed = false;
    state_.keys = {};
    return out;
  }

 private:
  InputState state_;
};

}  // namespace corv
