// The keys in the desktop window: real Tab, Shift+Tab and Enter events of the window move the focus
// and tap, the ring shows on light and on dark art, and the mouse hides it again.
#include <gtest/gtest.h>

#include <string>

#include "platform/scene/collision.h"
#include "platform/scene/key_focus.h"
#include "sdl_fixture.h"

#ifdef CORV_HAVE_SDL

namespace corv::testing {
namespace {

struct WindowTaps : Component {
  std::string* out = nullptr;
  void on_pointer_up(const PointerEvent&) override { *out += node().name + " "; }
};

void push_window_key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

TEST(KeyFocusDesktopTest, WindowKeysMoveTheFocusTapAndShowTheRingOnLightAndDarkArt) {
  SdlFixture f(1280, 720, /*scripted=*/false);
  ASSERT_TRUE(f.backend);
  std::string taps;
  const Rgba kLight{0xf2, 0xee, 0xe4}, kDark{0x14, 0x12, 0x10};
  add_rect(f.root(), "light_wall", {-320, 0}, {640, 720}, {0.95f, 0.93f, 0.89f, 1});
  add_rect(f.root(), "dark_wall", {320, 0}, {640, 720}, {0.08f, 0.07f, 0.06f, 1});
  for (const auto& [name, x] : {std::pair{"on_light", -320.0f}, std::pair{"on_dark", 320.0f}}) {
    Node& button = add_rect(f.root(), name, {x, 0}, {100, 60}, {0.5f, 0.35f, 0.2f, 1}, 1);
    button.add_component<BoxCollider>().size = {100, 60};
    button.add_component<WindowTaps>().out = &taps;
  }
  f.frames(2);
  // Left of each button's edge (x - 50): a gap of 5 pixels, a dark band of 3, the bright band of 4
  // and a dark band of 3 outside it.
  const auto ring_at = [&](const Picture& p, float x) {
    return std::pair{f.pixel(p, {x - 50 - 10, 0}), f.pixel(p, {x - 50 - 13.5f, 0})};
  };
  const Rgba kBright{255, 219, 77};
  auto shot = f.shot();
  EXPECT_TRUE(ring_at(*shot, -320).first.near(kLight)) << "no ring before a key";

  push_window_key(SDLK_TAB);
  f.frames();
  shot = f.shot();
  EXPECT_TRUE(ring_at(*shot, -320).first.near(kBright, 12)) << ring_at(*shot, -320).first;
  EXPECT_LT(ring_at(*shot, -320).second.r, 40) << "dark against the light wall";
  EXPECT_TRUE(ring_at(*shot, 320).first.near(kDark)) << "the other button has none";

  push_window_key(SDLK_TAB);
  f.frames();
  shot = f.shot();
  EXPECT_TRUE(ring_at(*shot, 320).first.near(kBright, 12)) << "bright against the dark wall";
  EXPECT_TRUE(ring_at(*shot, -320).first.near(kLight));

  push_window_key(SDLK_RETURN);
  f.frames(3);
  push_window_key(SDLK_TAB, KMOD_LSHIFT);
  f.frames();
  push_window_key(SDLK_KP_ENTER);
  f.frames(3);
  EXPECT_EQ(taps, "on_dark on_light ");

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 10;
  motion.motion.y = 10;
  SDL_PushEvent(&motion);
  f.frames();
  EXPECT_FALSE(f.engine->key_focus().shown());
  shot = f.shot();
  EXPECT_TRUE(ring_at(*shot, -320).first.near(kLight)) << "the mouse hides the ring";
}

}  // namespace
}  // namespace corv::testing

#endif
