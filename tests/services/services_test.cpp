// The Android completion page, the screen capture behind the zoom views, its sprite display, the
// dialog test panel and the extras.
#include <gtest/gtest.h>

#include "backends/headless/headless_capture.h"
#include "backends/headless/headless_dialogs.h"
#include "core/save_stream.h"
#include "game_fixture.h"
#include "platform/anim/particle_effect.h"
#include "platform/scene/component_registry.h"
#include "platform/widgets/button.h"
#include "platform/widgets/sprite_renderer.h"
#include "platform/widgets/text_label.h"
#include "platform/widgets/ui_image.h"
#include "services/MyScreenShot.h"
#include "services/PopupView.h"
#include "services/SimpleRectangle.h"
#include "services/particle_size_change.h"

namespace corv::testing {
namespace {

// Stands in for the ad controller: counts rating requests.
struct RatingCounter : Component {
  int ratings = 0;
  void Rating_Game() { ++ratings; }
};

// The capture is declared before the game because members are destroyed in reverse order: the game
// and its renderer keep its address, so it has to outlive them.
struct DeviceServices : ::testing::Test {
  HeadlessCapture capture;
  GameFixture game{PlatformKind::android, "promo_popup"};
  // Everything the scene may need is put in place before load(): the component type with its
  // handler name, then the same capture for both the game and the renderer.
  void SetUp() override {
    game.base.registry.add<RatingCounter>("RatingCounter").handler("Rating_Game", &RatingCounter::Rating_Game);
    game.capture = &capture;
    game.base.renderer.set_capture(&capture);
    game.load();
  }
  MyScreenShot& shot() { return *game.at("capture/shot").get_component<MyScreenShot>(); }
};

TEST_F(DeviceServices, AndroidCompletionPageEndsTheGameAndOffersTheRating) {
  // Resume is saved as true first, so the file starts out with the value the completion page must
  // clear.
  game.S().resume = true;
  game.global().SaveGame();
  // Menu and inventory are switched on so that finding them off after the frame shows that the
  // page closed them.
  game.at("Menu").set_active(true);
  game.at("inventory").set_active(true);
  game.at("AndroidComplete").set_active(true);
  game.frames();
  EXPECT_EQ(game.at("AndroidComplete/Score").get_component<TextLabel>()->text, std::to_string(game.S().Score));
  EXPECT_FALSE(game.at("Menu").active_self());
  EXPECT_FALSE(game.at("inventory").active_self());
  EXPECT_FALSE(game.S().resume);
  game.S().resume = true;  // what the file says, not the memory
  game.global().LoadGame();
  EXPECT_FALSE(game.S().resume) << "saved without resume";

  // Without an ad controller the rating is an error line, not a crash; with one it is asked each time.
  game.at("AndroidComplete/rate").get_component<Button>()->click();
  EXPECT_TRUE(game.log().contains("no advertising controller with Rating_Game"));
  // The counter is created after the first click, so that click is not in its total: three more
  // clicks give exactly 3.
  auto& ads = game.root().add_child("ads").add_component<RatingCounter>();
  game.global().EMP_Script = &ads;
  game.frames();
  for (int k = 0; k < 3; ++k) game.at("AndroidComplete/rate").get_component<Button>()->click();
  EXPECT_EQ(ads.ratings, 3);
}

TEST_F(DeviceServices, CaptureFillsItsContainerAndSetsTheBackdropScale) {
  // A picture 720 pixels high in a frame 360 high: scale 0.5.
  shot().Capture();
  // Capture() only starts the request. The picture, its scale and ss_scale are checked after the
  // next frame has delivered it.
  EXPECT_TRUE(shot().capture_in_flight());
  game.frames();
  EXPECT_FALSE(shot().capture_in_flight());
  UiImage& picture = *game.at("capture/picture").get_component<UiImage>();
  ASSERT_TRUE(picture.sprite);
  EXPECT_EQ(picture.sprite.path(), ScreenCapture::image_name);
  EXPECT_FLOAT_EQ(picture.size.y, 720);
  EXPECT_FLOAT_EQ(game.at("capture/picture").local_scale.x, 0.5f);
  EXPECT_FLOAT_EQ(game.S().ss_scale, 0.5f);

  // Asked every frame, and several times a frame: one capture in flight at a time.
  const int before = capture.requests;
  // Thirty calls make ten requests: in each frame the first call starts a capture, the other two
  // find it in flight and add nothing, and game.frames() completes it before the next round.
  for (int frame = 0; frame < 10; ++frame) {
    for (int k = 0; k < 3; ++k) game.global().MyScreenShot->call_handler("Capture");
    game.frames();
  }
  EXPECT_EQ(capture.requests - before, 10);

  // A capture without a height keeps the last scale.
  capture.picture_height = 0;
  // The scale is the frame height divided by the picture height, so a height of 0 has no usable
  // result and the earlier 0.5 must stay. The next capture, 1440 high, gives 360 / 1440 = 0.25,
  // which shows that updates resume afterwards.
  shot().Capture();
  game.frames();
  EXPECT_FLOAT_EQ(game.S().ss_scale, 0.5f);
  capture.picture_height = 1440;
  shot().Capture();
  game.frames();
  EXPECT_FLOAT_EQ(game.S().ss_scale, 0.25f);
}

TEST_F(DeviceServices, CaptureShownAsASpriteEachTimeItsObjectBecomesActive) {
  shot().Capture();
  game.frames();
  Node& display = game.root().add_child("display");
  // The node is inactive while its components are added and m_Texture is set, so set_active(true)
  // is the moment the sprite is taken, with the source already known.
  display.set_active(false);
  auto& sprite = display.add_component<SpriteRenderer>();
  auto& rect = display.add_component<SimpleRectangle>();
  rect.m_Texture = game.at("capture/picture").get_component<UiImage>();
  display.set_active(true);
  ASSERT_TRUE(sprite.sprite);
  EXPECT_EQ(sprite.sprite.path(), ScreenCapture::image_name);
  EXPECT_FLOAT_EQ(sprite.sprite.asset->pixels_per_unit, 100);
  // At 100 pixels per unit a width of 12.8 units means 1280 pixels, and a left edge at -6.4, half
  // the width, means the sprite is centred on its node.
  EXPECT_FLOAT_EQ(sprite.local_rect().w, 12.8f);
  EXPECT_FLOAT_EQ(sprite.local_rect().x, -6.4f);
}

TEST_F(DeviceServices, DialogPanelLogsEveryAnswer) {
  HeadlessDialogs dialogs;
  game.scene().services().dialogs = &dialogs;
  Node& panel = game.root().add_child("panel");
  auto& label = panel.add_child("log").add_component<TextLabel>();
  auto& view = panel.add_component<PopupView>();
  view.txtLog = &label;
  game.frames();
  const struct {
    void (PopupView::*open)();
    const char* title;
    std::array<std::string, 3> labels;
    const char* press;
    const char* logged;
  } cases[] = {
      {&PopupView::OnDialogInfo, "Info popup", {"Ok", "", ""}, "Ok", "OK Button pressed"},
      {&PopupView::OnDialogConfirm, "Confirm popup", {"Yes", "No", ""}, "No", "No Button pressed"},
      {&PopupView::OnDialogConfirm1, "Confirm popup", {"Yes", "No1", ""}, "No1", "No Button pressed"},
      {&PopupView::OnDialogNeutral,
       "Like this game?",
       {"Rate app", "later", "No, thanks"},
       "later",
       "Later Button pressed"},
      {&PopupView::OnDialogNeutral1,
       "Like this game?",
       {"Rate app", "", "No, thanks"},
       "Rate app",
       "Rate Button pressed"},
  };
  // Each case opens its dialog through a member pointer and answers by button label. Unused slots
  // among the three labels are empty strings, as in the middle of OnDialogNeutral1. The logged
  // text need not repeat the label: pressing "No1" logs "No Button pressed".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    (view.*c.open)();
    ASSERT_NE(dialogs.current(), nullptr);
    EXPECT_EQ(dialogs.current()->title, c.title);
    EXPECT_EQ(dialogs.current()->buttons, c.labels);
    EXPECT_TRUE(dialogs.answer(c.press));
    EXPECT_EQ(label.text, c.logged);
    EXPECT_EQ(game.log().lines().back().text, c.logged);
  }
  view.OnDatePicker();
  ASSERT_NE(dialogs.current(), nullptr);
  EXPECT_EQ(dialogs.current()->date, (DialogDate{1992, 5, 10}));
  dialogs.answer_date(DialogDate{2001, 12, 3});
  // A date answer carries no time of day, so it is logged as midnight.
  EXPECT_EQ(label.text, "2001-12-03 00:00:00");
  view.OnTimePicker();
  dialogs.answer_time(std::nullopt);
  EXPECT_EQ(label.text, "2000-01-01 12:00:00") << "closed without a choice: the shown time";
}

TEST_F(DeviceServices, ParticleSizeFollowsTheSlider) {
  Node& node = game.root().add_child("sparks");
  auto& effect = node.add_component<ParticleEffect>();
  auto& size = node.add_component<particle_size_change>();
  size.hSliderValue = 3.5f;
  game.frames(2);
  EXPECT_FLOAT_EQ(effect.start_size, 3.5f);
  // The second value must arrive within one frame, so copying the slider only once at the start
  // would fail here.
  size.hSliderValue = 7;
  game.frames();
  EXPECT_FLOAT_EQ(effect.start_size, 7);
}

}  // namespace
}  // namespace corv::testing
