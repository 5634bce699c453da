/*
 * Drains the SDL event queue once per frame into an InputState. state_ carries the pointer, the
 * held button and the quit request from poll to poll, while presses and keys last for one. The
 * result is a copy, into which the scripted source is merged; on_frame runs next, and the overlays
 * then get their turn before the caller sees the input.
 */
#include "backends/sdl/sdl_input.h"

#include "platform/services/scripted_input.h"

namespace corv {

// Mouse events come in window units: with a window 800 wide and a drawable 1600 wide, x 100
// becomes 200. A zero window size falls back to a factor of 1 rather than dividing by it.
Vec2 SdlInput::to_drawable(int x, int y) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  const Vec2 drawable = renderer_.window_size();
  const float fx = ww > 0 ? drawable.x / static_cast<float>(ww) : 1.0f;
  const float fy = wh > 0 ? drawable.y / static_cast<float>(wh) : 1.0f;
  return {static_cast<float>(x) * fx, static_cast<float>(y) * fy};
}

bool SdlInput::fullscreen() const {
  // The desktop flag contains the plain full-screen bit, so this holds in either full-screen mode.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlInput::toggle_fullscreen() { SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP); }

void SdlInput::add_focus_key(FocusKeys& keys, const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_TAB: ((key.mod & KMOD_SHIFT) ? keys.previous : keys.next) = true; break;
    case SDLK_LEFT: keys.left = true; break;
    case SDLK_RIGHT: keys.right = true; break;
    case SDLK_UP: keys.up = true; break;
    case SDLK_DOWN: keys.down = true; break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: keys.activate = true; break;
    default: break;
  }
}

InputState SdlInput::poll() {
  state_.pressed = state_.released = state_.back_pressed = state_.overlay_pressed = state_.reload_pressed = false;
  state_.keys = {};
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        state_.quit_requested = true;
        break;
      case SDL_KEYDOWN:
        // Auto-repeat is dropped, or a held F11 would keep switching the screen mode.
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) state_.back_pressed = true;
        if (e.key.keysym.sym == SDLK_F11) toggle_fullscreen();
        if (e.key.keysym.sym == SDLK_F3) state_.overlay_pressed = true;
        if (e.key.keysym.sym == SDLK_F5) state_.reload_pressed = true;
        add_focus_key(state_.keys, e.key.keysym);
        break;
      case SDL_WINDOWEVENT:
        // The window system may have lost the window's pixels: the next frame draws again.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          renderer_.window_damaged();
        if (!on_window_shown) break;
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) on_window_shown(false);
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) on_window_shown(true);
        break;
      case SDL_MOUSEMOTION:
        state_.pointer = to_drawable(e.motion.x, e.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT) break;
        state_.pointer = to_drawable(e.button.x, e.button.y);
        state_.pressed = state_.held = true;
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT) break;
        state_.pointer = to_drawable(e.button.x, e.button.y);
        // A release counts only after a press seen here. Press and release in one poll set both
        // flags and leave held false.
        if (state_.held || state_.pressed) state_.released = true;
        state_.held = false;
        break;
      default:
        break;
    }
  }
  InputState out = state_;
  // The script replaces the pointer and button state outright, its keys replace the window's only
  // when it has some, and back, overlay and quit are accepted from either side.
  if (scripted_) {
    const InputState s = scripted_->poll();
    out.pointer = s.pointer;
    out.held = s.held;
    out.pressed = s.pressed;
    out.released = s.released;
    out.back_pressed = out.back_pressed || s.back_pressed;
    out.overlay_pressed = out.overlay_pressed || s.overlay_pressed;
    if (s.keys.any()) out.keys = s.keys;
    out.quit_requested = out.quit_requested || s.quit_requested;
  }
  if (on_frame) on_frame();

  // Overlays, top-most first; one that takes the pointer hides it from the game.
  const auto& overlays = renderer_.overlays();
  const Vec2 world = renderer_.last_scaler().screen_to_world(out.pointer, renderer_.window_size());
  // The last overlay in the list is asked first, and those below a taker are not asked at all. The
  // pointer position and the overlay, reload and quit flags still reach the caller.
  for (auto it = overlays.rbegin(); it != overlays.rend(); ++it) {
    if ((*it)->take_input(out, world)) {
      out.pressed = out.released = out.held = out.back_pressed = false;
      out.keys = {};
      break;
    }
  }
  return out;
}

}  // namespace corv
