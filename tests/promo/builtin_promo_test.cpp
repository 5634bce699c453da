// The built-in game's sample promotion documents: read from the content folder, without a network.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "platform/scene/property.h"
#include "promo_fixture.h"

namespace corv::testing {
namespace {

// Loads the game once as desktop and once as Android, lets CurlHttp read its promotion documents
// from local files, and checks that the popup's five game slots are filled and that no JSON load
// error was logged.
TEST(BuiltinPromotion, SampleDocumentsFillThePopupOnEveryPlatform) {
  for (const auto& [platform, app_id, first] : std::vector<std::tuple<PlatformKind, std::string, int>>{
           {PlatformKind::desktop, "com.corvanth.game", 1}, {PlatformKind::android, "com.Minto.corvanth", 6}}) {
    SCOPED_TRACE(platform_name(platform));
    CurlHttpOptions options = PromoGame::quick();
    options.file_root = std::string(CORV_TEST_DATA) + "/../../scene";  // file addresses stay in the content
    CurlHttp http{header_only_decoder, options};
    GameFixture game(platform, "../../scene");
    game.app_id = app_id;
    game.http = &http;
    game.load();
    // Loading runs across frames, so the loop alternates waiting for a result with running frames;
    // 500 rounds bound the wait, and the assertion after it reports a popup that never loaded.
    for (int i = 0; i < 500 && !game.S().popup_loaded; ++i) {
      http.wait_for_result(0.01);
      game.frames();
    }
    ASSERT_TRUE(game.S().popup_loaded);
    EXPECT_EQ(game.base.renderer.images.size(), 5u);
    Node& content = game.at("Game_Popup/Scroll View/Viewport/Content");
    // The five slots carry consecutive numbers: 1 to 5 on desktop, 6 to 10 on Android.
    for (int i = 1; i <= 5; ++i)
      EXPECT_EQ(content.require("game" + std::to_string(i)).get_component<Property>()->pro, first + i - 1);
    EXPECT_EQ(game.log().lines().end(), std::find_if(game.log().lines().begin(), game.log().lines().end(),
                                                     [](const LogLine& l) { return l.text == "error_json_load"; }));
  }
}

}  // namespace
}  // namespace corv::testing
