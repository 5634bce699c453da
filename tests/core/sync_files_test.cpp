// The web build makes the data folder durable after every save through the page's SyncFiles.
#include <gtest/gtest.h>

#include <algorithm>

#include "game_fixture.h"

namespace corv::testing {
namespace {

long sync_calls(const GameFixture& g) { return std::count(g.page.calls.begin(), g.page.calls.end(), "SyncFiles"); }

TEST(SyncFilesTest, EverySaveOfTheWebBuildCallsThePageAndNoOtherPlatformDoes) {
  GameFixture web(PlatformKind::web);
  web.load();
  EXPECT_EQ(sync_calls(web), 1) << "the fresh save at start-up";
  web.global().SaveGame();
  web.global().SaveGame();
  EXPECT_EQ(sync_calls(web), 3);

  for (PlatformKind other : {PlatformKind::desktop, PlatformKind::android}) {
    GameFixture g(other);
    g.load();
    g.global().SaveGame();
    EXPECT_EQ(sync_calls(g), 0);
  }
}

}  // namespace
}  // namespace corv::testing
