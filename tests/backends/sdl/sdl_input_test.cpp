// Window events become input: left button, Escape as Back, window close; the real-time clock clamps.
#include <gtest/gtest.h>

#include "sdl_fixture.h"

namespace corv::testing {
namespace {

// Fields that are not set stay zero. The event waits in SDL's queue until the next poll().
void push_button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

void push_key(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

TEST(SdlInputTest, EventsBecomeInputState) {
  // Scripted input would not read SDL's events, so these tests need the interactive backend.
  SdlFixture f(1280, 720, /*scripted=*/false);
  ASSERT_TRUE(f.backend);
  EXPECT_EQ(f.backend->scripted_input(), nullptr);
  Input& input = *f.backend->services().input;
  // Takes away whatever SDL queued while the window opened, so that the next poll sees just the
  // test's events.
  input.poll();

  push_button(SDL_MOUSEBUTTONDOWN, 100, 200);
  InputState s = input.poll();
  EXPECT_TRUE(s.pressed);
  EXPECT_TRUE(s.held);
  EXPECT_FALSE(s.released);
  EXPECT_EQ(s.pointer, (Vec2{100, 200}));
  // `pressed` lasts for one poll, while `held` stays until the release.
  s = input.poll();
  EXPECT_FALSE(s.pressed);
  EXPECT_TRUE(s.held);

  push_button(SDL_MOUSEBUTTONUP, 120, 210);
  push_button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT);  // not the primary button
  s = input.poll();
  EXPECT_TRUE(s.released);
  EXPECT_FALSE(s.held);
  EXPECT_FALSE(s.pressed);
  // The pointer is still at the release: the right button's event at 5, 5 neither presses nor
  // moves it.
  EXPECT_EQ(s.pointer, (Vec2{120, 210}));

  // A press and a release within one frame.
  push_button(SDL_MOUSEBUTTONDOWN, 1, 1);
  push_button(SDL_MOUSEBUTTONUP, 1, 1);
  s = input.poll();
  // Both changes are reported by one poll, so a click shorter than a frame is not lost.
  EXPECT_TRUE(s.pressed && s.released && !s.held);

  push_key(SDLK_ESCAPE);
  s = input.poll();
  EXPECT_TRUE(s.back_pressed);
  EXPECT_FALSE(input.poll().back_pressed);

  // F11 switches full screen on and off.
  push_key(SDLK_F11);
  input.poll();
  // Any bit of the mask is enough here; after the second F11 none may be left.
  EXPECT_NE(SDL_GetWindowFlags(f.backend->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
  push_key(SDLK_F11);
  input.poll();
  EXPECT_EQ(SDL_GetWindowFlags(f.backend->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_TRUE(input.poll().quit_requested);
}

TEST(SdlInputTest, ClockFollowsTheCounterAndClampsStalls) {
  SdlClock clock(0.1);
  const Uint64 hz = 1'000'000;
  EXPECT_DOUBLE_EQ(clock.delta_at(5 * hz, hz), 1.0 / 60.0) << "the first frame";
  EXPECT_DOUBLE_EQ(clock.delta_at(5 * hz + 20'000, hz), 0.02);
  EXPECT_DOUBLE_EQ(clock.delta_at(5 * hz + 20'000 + 250'000, hz), 0.1) << "a stall is clamped";
  EXPECT_DOUBLE_EQ(clock.delta_at(5 * hz, hz), 0.0) << "a counter that goes back";
  EXPECT_DOUBLE_EQ(clock.delta_at(5 * hz + 16'000, hz), 0.016);

  // On the real counter time never runs backwards and a frame never exceeds the clamp.
  SdlClock real(0.1);
  real.next_frame_delta();
  const double dt = real.next_frame_delta();
  EXPECT_GE(dt, 0.0);
  EXPECT_LE(dt, 0.1);
}

}  // namespace
}  // namespace corv::testing
