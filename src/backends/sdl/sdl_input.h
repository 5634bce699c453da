#pragma once
// Window events to input: mouse (mapped to drawable pixels for high-DPI windows), Escape as the Back
// key, Tab, the arrows and Enter as the focus keys, F11 for full screen, window close. With a
// scripted source the pointer comes from it instead, while the window's events are still handled.
// Overlays are offered the input before the game.
#include <SDL.h>

#include <functional>

#include "backends/sdl/sdl_renderer.h"
#include "platform/services/input.h"

namespace corv {

class ScriptedInput;

class SdlInput : public Input {
 public:
  SdlInput(SDL_Window* window, SdlRenderer& renderer, ScriptedInput* scripted = nullptr)
      : window_(window), renderer_(renderer), scripted_(scripted) {}
  InputState poll() override;
  // Runs at the start of every frame, after the events (audio volume sync and the like).
  std::function<void()> on_frame;
  // Called when the window is minimised (false) or restored (true): the app's background and foreground.
  std::function<void(bool shown)> on_window_shown;
  bool fullscreen() const;
  void toggle_fullscreen();

 private:
  Vec2 to_drawable(int x, int y) const;
  static void add_focus_key(FocusKeys& keys, const SDL_Keysym& key);
  SDL_Window* window_;
  SdlRenderer& renderer_;
  ScriptedInput* scripted_;
  InputState state_;
};

}  // namespace corv
