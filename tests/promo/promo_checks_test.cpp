// --check of the popup's structure and of the completion pages.
#include "promo/promo_checks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game_fixture.h"
#include "platform/scene/property.h"
#include "promo/swipe.h"

namespace corv::testing {
namespace {

std::vector<std::string> popup_problems(Scene& scene) {
  std::vector<LoadProblem> problems;
  check_popup(scene, problems);
  check_completion_page(scene, problems);
  std::vector<std::string> out;
  for (const LoadProblem& p : problems) out.push_back(p.node_path + ": " + p.field + ": " + p.message);
  return out;
}

TEST(PromoChecks, FixtureIsWholeAndEachBreakIsReported) {
  GameFixture game(PlatformKind::desktop, "promo_popup");
  game.load(false);
  EXPECT_EQ(popup_problems(game.scene()), std::vector<std::string>{});

  const std::string content = "Game_Popup/Scroll View/Viewport/Content";
  game.scene().destroy(game.at(content + "/game4/playstore"));
  game.at(content + "/game2").get_component<Property>()->val = 3;
  game.scene().destroy(game.at("Game_Popup/Tabs/t5"));
  game.at(content).get_component<swipe>()->colors.resize(1);
  game.scene().destroy(game.at("Game_Popup/Game_Type"));
  game.scene().destroy(game.at("GameComplete/game3"));
  const std::vector<std::string> expected = {
      content + "/game2: Property.val: must be the page number 2",
      content + "/game4: : missing object \"playstore\"",
      content + ": swipe.colors: needs two colours (normal, selected)",
      "Game_Popup/Tabs: : needs one tab per page (5), has 4",
      "Game_Popup: : needs the heading \"Game_Type\" (a Text)",
      "GameComplete: : missing object \"game3\"",
  };
  const std::vector<std::string> got = popup_problems(game.scene());
  for (const std::string& e : expected)
    EXPECT_NE(std::find(got.begin(), got.end(), e), got.end()) << e << "\nin:\n" << ::testing::PrintToString(got);
}

}  // namespace
}  // namespace corv::testing
