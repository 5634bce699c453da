// The stand-in ads in the desktop window: a minimised window is the app in the background, a restored
// one in the foreground; the SDK's notifier hears both.
#include <gtest/gtest.h>

#include <vector>

#include "sdl_fixture.h"

namespace corv::testing {
namespace {

TEST(SdlAds, MinimisingAndRestoringTheWindowChangeTheAppState) {
  SdlFixture f(320, 180);
  ASSERT_TRUE(f.backend);
  std::vector<AppState> heard;
  AdsSdk& ads = *f.backend->services().ads;
  ads.subscribe_app_state([&](AppState s) { ads.run_on_main_thread([&heard, s] { heard.push_back(s); }); });
  for (const Uint8 event : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.windowID = SDL_GetWindowID(f.backend->window());
    SDL_PushEvent(&e);
  }
  for (int i = 0; i < 3; ++i) {
    f.backend->services().input->poll();
    ads.poll(i / 60.0);
  }
  EXPECT_EQ(heard, (std::vector<AppState>{AppState::background, AppState::foreground}));
}

}  // namespace
}  // namespace corv::testing
