// The popup's pages filled from the list and icons of a real local server, its opening by itself, from
// the inventory button and after a view closes, the Stop entry, broken icons and addresses.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/scene/property.h"
#include "platform/widgets/text_label.h"
#include "platform/widgets/ui_image.h"
#include "promo/Android_Game_Popup.h"
#include "promo_fixture.h"

namespace corv::testing {
namespace {

const std::string kContent = "Game_Popup/Scroll View/Viewport/Content/";

Node& page(PromoGame& p, int i) { return p.at(kContent + "game" + std::to_string(i)); }
bool has_icon(PromoGame& p, int i) { return bool(page(p, i).require("game_icon").get_component<UiImage>()->sprite); }

// Lets the opening tween and the carousel's glide finish.
void settle_popup(PromoGame& p) { p.game.seconds(1.5); }

TEST(Popup, OpensByItselfOnceItsFiveIconsHaveArrived) {
  PromoGame p;
  p.start("ok");
  ASSERT_TRUE(p.settle());
  Global::Shared& s = p.game.S();
  EXPECT_TRUE(s.popup_loaded);
  settle_popup(p);
  EXPECT_FLOAT_EQ(p.at("Game_Popup").local_position.y, 0);
  EXPECT_FALSE(p.at("Title").active_self());
  EXPECT_FALSE(p.at("black").active_self());
  EXPECT_EQ(p.game.base.renderer.images.size(), 5u) << "each icon became a drawable picture";
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(has_icon(p, i));
    EXPECT_EQ(page(p, i).get_component<Property>()->pro, i);
    const bool store = p.game.global().Popup_allGames[static_cast<std::size_t>(i)].Play_Type == "Android";
    EXPECT_EQ(page(p, i).require("playstore").active_self(), store);
    EXPECT_EQ(page(p, i).require("play_web").active_self(), !store);
  }
  const auto& icon = p.game.global().Popup_allGames[1].Icon;
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon.asset->pixel_width, 32);
  EXPECT_FLOAT_EQ(icon.asset->pixels_per_unit, 10);
  EXPECT_FLOAT_EQ(icon.asset->pivot.x, 0);
  EXPECT_EQ(p.game.global().game_type[2], "Moonlit Greenhouse");
  EXPECT_EQ(s.popup_current_level, 2);
  EXPECT_EQ(p.at("Game_Popup/Game_Type").get_component<TextLabel>()->text, "Moonlit Greenhouse");
  EXPECT_EQ(p.count_line("loading..."), 5);
  EXPECT_EQ(p.count_line("awakeGame_Popup"), 1);

  // A press on the centred game opens it; a press on a neighbour opens nothing.
  p.game.base.tap_at({0, 0});
  ASSERT_EQ(p.app().opened.size(), 1u);
  EXPECT_EQ(p.app().opened[0], "https://games.example/moonlit_greenhouse");
  EXPECT_TRUE(p.game.log().contains("2index...3"));
  p.game.global().call_handler("popup_close_fun");
  EXPECT_FLOAT_EQ(p.at("Game_Popup").local_position.y, 800);
  EXPECT_TRUE(p.at("Title").active_self()) << "closed before a room was entered: the title returns";
  EXPECT_FALSE(p.at("Title/ProgressBar").active_self());
}

TEST(Popup, PressOnAPageThatIsNotCentredOpensNothing) {
  PromoGame p;
  p.start("ok");
  ASSERT_TRUE(p.settle());
  settle_popup(p);
  auto* popup = p.at("Game_Popup").get_component<Android_Game_Popup>();
  popup->ItemClicked(&page(p, 2));
  EXPECT_TRUE(p.app().opened.empty());
  EXPECT_TRUE(p.game.log().contains("2index...2"));
}

TEST(Popup, AndroidStoreAccountsChooseTheirFiveEntries) {
  for (const auto& [app_id, first] : std::vector<std::pair<std::string, int>>{
           {"com.Osk.rooms", 1}, {"com.Minto.rooms", 6}, {"com.Drel.rooms", 11}, {"com.other.rooms", 1}}) {
    SCOPED_TRACE(app_id);
    PromoGame p(PlatformKind::android, app_id);
    p.start("ok");
    ASSERT_TRUE(p.settle());
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(page(p, i).get_component<Property>()->pro, first + i - 1);
  }
}

TEST(Popup, OnAndroidInARoomItWaitsForTheInventoryButton) {
  PromoGame p(PlatformKind::android, "com.Minto.rooms");
  p.start("ok");
  p.game.S().Bg_Entered = true;  // the player is already in a room when the icons arrive
  ASSERT_TRUE(p.settle());
  settle_popup(p);
  EXPECT_TRUE(p.game.S().popup_loaded);
  EXPECT_FLOAT_EQ(p.at("Game_Popup").local_position.y, 800);
  Node& button = p.at("inventory/pop_up_btn");
  EXPECT_TRUE(button.active_self()) << "the inventory's popup button is shown instead";
  p.at("inventory").set_active(true);
  p.game.base.tap_at({button.world_position().x, button.world_position().y});
  settle_popup(p);
  EXPECT_FLOAT_EQ(p.at("Game_Popup").local_position.y, 0);
  EXPECT_FALSE(p.at("inventory").active_self());
  EXPECT_FALSE(p.at("Bg1").active_self());
  p.game.global().popup_close_fun();
  EXPECT_TRUE(p.at("inventory").active_self()) << "closed in a room: the room returns";
  EXPECT_TRUE(p.at("Bg1").active_self());
  EXPECT_TRUE(p.at("black").active_self());
}

TEST(Popup, WaitsForOpenViewsWithOneRetryAtATime) {
  PromoGame p;
  p.start("ok");
  Global& g = p.game.global();
  Global::Shared& s = p.game.S();
  // Asked before the list is ready, several times: one retry is pending, not one per call.
  for (int k = 0; k < 4; ++k) g.popup_open();
  EXPECT_TRUE(g.is_invoking("popup_open"));
  s.zoom = true;  // a view is open when the icons arrive
  ASSERT_TRUE(p.settle());
  p.game.seconds(7);
  EXPECT_FLOAT_EQ(p.at("Game_Popup").local_position.y, 800) << "not over an open view";
  s.zoom = false;
  p.game.seconds(3.6);
  EXPECT_FLOAT_EQ(p.at("Game_Popup").local_position.y, 0) << "opens within 3 seconds of the view closing";
  p.game.seconds(10);
  EXPECT_FALSE(g.is_invoking("popup_open")) << "no retry chain left running";
}

TEST(Popup, StopSwitchesThePopupOffForTheRun) {
  PromoGame p;
  p.start("stop");
  ASSERT_TRUE(p.settle());
  EXPECT_FALSE(p.game.S().popup_loaded);
  EXPECT_FALSE(p.at("Game_Popup").active_self());
  for (const std::string& r : p.server.requests()) EXPECT_EQ(r.find(".png"), std::string::npos) << r;
  p.game.global().popup_open();
  EXPECT_FALSE(p.game.global().is_invoking("popup_open")) << "no retries once the popup is off";
}

TEST(Popup, BrokenIconsAndAShortListSkipTheirPagesAndTheRestGoesOn) {
  PromoGame p;
  p.start("broken");
  ASSERT_TRUE(p.settle());
  // Page 1 has its icon; 2 (404), 3 (not a picture) and 4 (too large) failed; the list has no fifth.
  EXPECT_TRUE(has_icon(p, 1));
  for (int i = 2; i <= 5; ++i) EXPECT_FALSE(has_icon(p, i)) << i;
  EXPECT_EQ(p.count_line("error_json_load"), 3);
  // Each failure's line is followed by its reason, naming the icon's address.
  const std::string icons = p.server.base() + "/broken/../icons/";
  std::vector<std::string> reasons;
  const auto& log = p.game.log().lines();
  for (std::size_t k = 0; k + 1 < log.size(); ++k)
    if (log[k].text == "error_json_load" && log[k + 1].level == LogLevel::debug) reasons.push_back(log[k + 1].text);
  std::sort(reasons.begin(), reasons.end());
  EXPECT_EQ(reasons, (std::vector<std::string>{
                         "popup page 2: icon " + icons + "missing.png failed: HTTP status 404",
                         "popup page 3: icon " + icons + "not_image.png failed: image could not be decoded: not an image",
                         "popup page 4: icon " + icons + "huge.png failed: image larger than 4096 pixels a side",
                     }));
  EXPECT_TRUE(p.game.S().popup_loaded) << "the popup opens with the pages that have a game";
  settle_popup(p);
  // The centred page 3 has no game: a press opens nothing (not entry 0, not a stale one).
  page(p, 3).get_component<Property>()->pro = 0;
  p.game.base.tap_at({0, 0});
  EXPECT_TRUE(p.app().opened.empty());
  // Page 1's address is not a web address: logged and skipped.
  p.game.S().popup_current_level = 0;
  p.at("Game_Popup").get_component<Android_Game_Popup>()->ItemClicked(&page(p, 1));
  EXPECT_TRUE(p.app().opened.empty());
  EXPECT_TRUE(p.game.log().contains("not an http or https address: \"javascript:alert(1)\""));
}

TEST(Popup, OpensOnlyWebAddressesFromTheDocument) {
  PromoGame p;
  p.start("links");
  ASSERT_TRUE(p.settle());
  auto* popup = p.at("Game_Popup").get_component<Android_Game_Popup>();
  for (int i = 1; i <= 5; ++i) {
    p.game.S().popup_current_level = i - 1;
    popup->ItemClicked(&page(p, i));
  }
  EXPECT_EQ(p.app().opened, std::vector<std::string>{"HTTPS://games.example/moonlit"});
  int refused = 0;
  for (const std::string& line : p.lines(LogLevel::warning)) refused += line.rfind("not opened:", 0) == 0 ? 1 : 0;
  EXPECT_EQ(refused, 4) << "data:, file:, javascript: and an empty address are refused";
}

TEST(Popup, AStalledIconDoesNotHoldUpTheOthers) {
  // The stalled icon is held until the test ends the stall (the client would wait a minute).
  CurlHttpOptions slow_stall = PromoGame::quick();
  slow_stall.timeout_ms = 60'000;
  PromoGame p(PlatformKind::desktop, "com.corvanth.game", slow_stall);
  p.start("stallicon");
  // The downloads run side by side, so the four arrive in any order.
  const auto four_arrived = [&] { return has_icon(p, 1) && has_icon(p, 2) && has_icon(p, 3) && has_icon(p, 4); };
  ASSERT_TRUE(p.run_until(four_arrived, 30)) << "the four others arrive while the fifth stalls";
  EXPECT_FALSE(p.game.S().popup_loaded);
  p.server.end_stalls();
  ASSERT_TRUE(p.settle(30));
  EXPECT_FALSE(has_icon(p, 5));
  EXPECT_TRUE(p.game.S().popup_loaded);
}

}  // namespace
}  // namespace corv::testing
