// The popup's carousel: snapping, short and long drags, tabs, heading, the fade and shrink of the side
// pages, at the game's 60 frames a second.
#include "promo/swipe.h"

#include <gtest/gtest.h>

#include "game_fixture.h"
#include "platform/widgets/scroll_bar.h"
#include "platform/widgets/text_label.h"
#include "platform/widgets/ui_image.h"

namespace corv::testing {
namespace {

struct Carousel : ::testing::Test {
  GameFixture game{PlatformKind::desktop, "promo_popup"};
  swipe* carousel = nullptr;
  ScrollBar* bar = nullptr;

  void SetUp() override {
    game.load();
    game.seconds(0.2);  // the list requests fail at once (no network): no popup by itself
    Global& g = game.global();
    g.game_type = {"Lantern Bay", "Clockwork Attic", "Moonlit Greenhouse", "Copper Key", "Tide Lock"};
    game.S().popup_loaded = true;
    g.popup_open();
    game.seconds(1.5);
    carousel = game.at("Game_Popup/Scroll View/Viewport/Content").get_component<swipe>();
    bar = game.at("Game_Popup/Scrollbar").get_component<ScrollBar>();
  }
  // Drags the pages by `amount` of the scroll range (positive: towards the last page) and releases.
  void drag(float amount) {
    const float dx = -amount * (2960 - 1280);
    game.base.press_at({40, 0});
    for (int i = 1; i <= 6; ++i) game.base.move_to({40 + dx * i / 6, 0});
    game.base.release_at({40 + dx, 0});
  }
  std::string heading() { return game.at("Game_Popup/Game_Type").get_component<TextLabel>()->text; }
  Node& page(int i) { return game.at("Game_Popup/Scroll View/Viewport/Content/game" + std::to_string(i)); }
  // Tabs by place: a pressed tab is renamed (its name marks the press until the glide starts).
  Node& tab(int i) { return *game.at("Game_Popup/Tabs").child(static_cast<std::size_t>(i - 1)); }
  Color tab_colour(int i) { return tab(i).get_component<UiImage>()->color; }
};

TEST_F(Carousel, OpensOnTheMiddleGameWithItsHeadingAndTab) {
  EXPECT_NEAR(bar->value(), 0.5f, 1e-3);
  EXPECT_EQ(carousel->current_level, 2);
  EXPECT_EQ(heading(), "Moonlit Greenhouse");
  EXPECT_NEAR(page(3).world_position().x, 0, 1);
  EXPECT_EQ(tab_colour(3), carousel->colors[1]);
  EXPECT_EQ(tab_colour(1), carousel->colors[0]);
  EXPECT_NEAR(tab(3).local_scale.x, 1.2f, 0.01f);
  EXPECT_NEAR(tab(4).local_scale.x, 0.8f, 0.01f);
  // The centred page is whole; the others shrink and fade with their distance from the centre.
  EXPECT_FLOAT_EQ(page(3).local_scale.x, 1);
  const float a2 = carousel->fade_radius / 420, a1 = carousel->fade_radius / 840;
  EXPECT_NEAR(page(2).local_scale.x, a2, 1e-3);
  EXPECT_NEAR(page(1).local_scale.y, a1, 1e-3);
  EXPECT_NEAR(page(4).require("game_icon").get_component<UiImage>()->color.a, a2, 1e-3);
  EXPECT_NEAR(page(5).require("bg").get_component<UiImage>()->color.a, a1, 1e-3);
}

TEST_F(Carousel, AShortDragSnapsBackAndALongerOneMovesToTheNeighbour) {
  drag(0.01f);
  game.seconds(1);
  EXPECT_NEAR(bar->value(), 0.5f, 1e-3) << "the snap pulls a 0.01 drag back";
  EXPECT_EQ(carousel->current_level, 2);
  EXPECT_FALSE(game.log().contains("need_swipe"));

  drag(0.05f);
  EXPECT_TRUE(game.log().contains("need_swipe_right"));
  game.seconds(1.5);
  EXPECT_NEAR(bar->value(), 0.75f, 1e-3);
  EXPECT_EQ(carousel->current_level, 3);
  EXPECT_EQ(game.S().popup_current_level, 3);
  EXPECT_EQ(heading(), "Copper Key");

  drag(-0.05f);
  EXPECT_TRUE(game.log().contains("need_swipe_left"));
  game.seconds(1.5);
  EXPECT_EQ(carousel->current_level, 2);
}

TEST_F(Carousel, ADragThatReachesTheNextPageIsNotAlsoAGlide) {
  drag(0.2f);  // past half a page: the drag itself changed the centred game
  EXPECT_FALSE(game.log().contains("need_swipe"));
  game.seconds(1.5);
  EXPECT_EQ(carousel->current_level, 3);
  EXPECT_NEAR(bar->value(), 0.75f, 1e-3);
}

TEST_F(Carousel, TabsGlideToTheirPageAndTheEndsStayPut) {
  Node& last = tab(5);
  game.base.tap_at({last.world_position().x, last.world_position().y});
  game.seconds(1.5);
  EXPECT_EQ(carousel->current_level, 4);
  EXPECT_NEAR(bar->value(), 1.0f, 1e-3);
  EXPECT_EQ(heading(), "Tide Lock");
  EXPECT_EQ(tab_colour(5), carousel->colors[1]);
  drag(0.05f);  // already on the last page
  game.seconds(1);
  EXPECT_EQ(carousel->current_level, 4);
  EXPECT_FALSE(game.log().contains("need_swipe_right"));

  Node& first = tab(1);
  game.base.tap_at({first.world_position().x, first.world_position().y});
  game.seconds(1.5);
  EXPECT_EQ(carousel->current_level, 0);
  drag(-0.05f);
  game.seconds(1);
  EXPECT_EQ(carousel->current_level, 0);
  EXPECT_FALSE(game.log().contains("need_swipe_left"));
}

}  // namespace
}  // namespace corv::testing
