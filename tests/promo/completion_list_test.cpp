// The completion page's list and icons from a real local server, and the popup it brings in.
#include <gtest/gtest.h>

#include "platform/widgets/button.h"
#include "platform/widgets/text_label.h"
#include "platform/widgets/ui_image.h"
#include "promo/GameComplete.h"
#include "promo_fixture.h"

namespace corv::testing {
namespace {

bool has_icon(PromoGame& p, int i) {
  return bool(p.at("GameComplete/game" + std::to_string(i)).get_component<UiImage>()->sprite);
}

TEST(CompletionList, IconsBecomeButtonsAndThePopupFollows) {
  PromoGame p;
  p.start("ok");
  ASSERT_TRUE(p.settle());
  p.game.global().popup_close_fun();
  p.at("GameComplete").set_active(true);
  p.game.frames();
  ASSERT_TRUE(p.settle());
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(has_icon(p, i)) << i;
  p.at("GameComplete/game2").get_component<Button>()->click();
  EXPECT_EQ(p.app().opened, std::vector<std::string>{"https://games.example/clockwork_attic"});
  EXPECT_FLOAT_EQ(p.at("Game_Popup").local_position.y, 800);
  p.game.seconds(2.6);
  EXPECT_FLOAT_EQ(p.at("Game_Popup").local_position.y, 0) << "two seconds after the page opens";
}

TEST(CompletionList, ThePageShowsTheScoreEndsTheSavedGameAndOpensItsLinks) {
  PromoGame p;
  p.start("ok");
  ASSERT_TRUE(p.settle());
  p.game.global().popup_close_fun();
  p.game.S().resume = true;
  p.game.global().SaveGame();
  p.game.settings().set("maker_site_url", "https://maker.example");
  p.game.settings().set("maker_social_url", "https://social.example/maker");
  p.at("GameComplete").set_active(true);
  p.game.frames();
  EXPECT_EQ(p.at("GameComplete/Score").get_component<TextLabel>()->text, std::to_string(p.game.S().Score));
  EXPECT_FALSE(p.at("Menu").active_self());
  auto& page = *p.at("GameComplete").get_component<GameComplete>();
  page.more_game();
  page.fb_fun();
  EXPECT_EQ(p.app().opened, (std::vector<std::string>{"https://maker.example", "https://social.example/maker"}));
  ASSERT_TRUE(p.settle());
  // Closing the popup that comes in over the page leaves the room hidden.
  p.game.S().Bg_Entered = true;
  p.game.seconds(2.6);
  p.game.global().popup_close_fun();
  EXPECT_FALSE(p.at("Bg1").active_self());
  EXPECT_FALSE(p.at("inventory").active_self());
  EXPECT_TRUE(p.at("GameComplete").active_self());

  p.game.load();  // a new run on the same save folder
  EXPECT_FALSE(p.game.S().resume) << "a finished game is not offered for resuming";
}

TEST(CompletionList, AShortListFillsWhatItHasAndAFailedListNothing) {
  for (const auto& [id, filled] : std::vector<std::pair<std::string, int>>{{"doneshort", 2}, {"nothing", 0}}) {
    SCOPED_TRACE(id);
    const auto said_why = [](PromoGame& g) {
      for (const LogLine& l : g.game.log().lines())
        if (l.text.starts_with("completion list not read: ")) return true;
      return false;
    };
    PromoGame p;
    p.start("ok");
    p.game.settings().set("completion_list_id", id);
    p.at("GameComplete").set_active(true);
    p.game.frames();
    ASSERT_TRUE(p.settle());
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(has_icon(p, i), i <= filled) << i;
    p.at("GameComplete/game4").get_component<Button>()->click();
    EXPECT_TRUE(p.app().opened.empty()) << "a button without its icon has no handler";
    EXPECT_EQ(said_why(p), filled == 0);
  }
}

}  // namespace
}  // namespace corv::testing
