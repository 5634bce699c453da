// The popup list's attempts and fall-backs, seen on the wire of a real local server.
#include <gtest/gtest.h>

#include "promo_fixture.h"

namespace corv::testing {
namespace {

struct FallbackCase {
  const char* name;
  const char* list_id;
  const char* distribution_prefix;
  const char* maker_prefix;
  std::vector<std::string> requests;  // the list requests, in order (icons left out)
  bool loaded;
};

TEST(PopupList, AttemptsFallBackInOrderOnEveryKindOfFailure) {
  const std::string maker = "//games/Kiln3D/Game_Popup/Plov_Popup.json";
  const FallbackCase cases[] = {
      {"first host answers", "ok", "", "", {"/ok/Plov_Popup.json"}, true},
      {"server errors, then the maker's copy",
       "ok",
       "/status/500",
       "",
       {"/status/500/ok/Plov_Popup.json", "/status/500/ok/Plov_Popup.json", maker},
       true},
      {"not found", "missing", "", "", {"/missing/Plov_Popup.json", "/missing/Plov_Popup.json", maker}, true},
      {"an error page with status 200",
       "html",
       "",
       "",
       {"/html/Plov_Popup.json", "/html/Plov_Popup.json", maker},
       true},
      {"an empty list", "empty", "", "", {"/empty/Plov_Popup.json", "/empty/Plov_Popup.json", maker}, true},
      {"a reply above the size cap", "ok", "/big/9000000", "",
       {"/big/9000000/ok/Plov_Popup.json", "/big/9000000/ok/Plov_Popup.json", maker}, true},
      {"dropped everywhere",
       "ok",
       "/drop",
       "/drop",
       {"/drop/ok/Plov_Popup.json", "/drop/ok/Plov_Popup.json", "/drop" + maker, "/drop" + maker},
       false},
  };
  for (const FallbackCase& c : cases) {
    SCOPED_TRACE(c.name);
    PromoGame p;
    p.start(c.list_id, c.distribution_prefix, c.maker_prefix);
    ASSERT_TRUE(p.settle());
    std::vector<std::string> lists;
    for (const std::string& r : p.server.requests())
      if (r.find(".json") != std::string::npos) lists.push_back(r);
    EXPECT_EQ(lists, c.requests);
    EXPECT_EQ(p.game.S().popup_loaded, c.loaded);
    EXPECT_EQ(p.count_line("json..load..faileddddddddd"), c.requests.size() == 4 ? 1 : 0);
    if (!c.loaded) {
      EXPECT_EQ(p.game.global().Popup_allGames.size(), 0u);
      EXPECT_FLOAT_EQ(p.at("Game_Popup").local_position.y, 800) << "no popup in this run";
      p.game.frames();
      EXPECT_FALSE(p.at("inventory/pop_up_btn").active_self());
    }
  }
}

TEST(PopupList, MakersCopyIsReadWhenTheDistributionHostFails) {
  PromoGame p;
  p.start("ok", "/status/404");
  ASSERT_TRUE(p.settle());
  ASSERT_GE(p.game.global().Popup_allGames.size(), 2u);
  EXPECT_EQ(p.game.global().Popup_allGames[1].Name, "Lantern Bay (maker's copy)");
  EXPECT_EQ(p.game.S().popup_json_url, p.server.url("//games/Kiln3D/Game_Popup/Plov_Popup.json"));
}

TEST(PopupList, StalledHostTimesOutAndFallsBack) {
  PromoGame p;
  p.start("ok", "/stall");
  ASSERT_TRUE(p.settle(15));
  EXPECT_TRUE(p.game.S().popup_loaded);
  EXPECT_EQ(p.server.requests().at(2), "//games/Kiln3D/Game_Popup/Plov_Popup.json");
}

TEST(PopupList, AndroidAsksForItsOwnList) {
  PromoGame p(PlatformKind::android);
  p.start("ok");
  ASSERT_TRUE(p.settle());
  EXPECT_EQ(p.server.requests().at(0), "/ok/Android_Popup.json");
  EXPECT_EQ(p.game.global().Popup_allGames.size(), 16u);
}

}  // namespace
}  // namespace corv::testing
