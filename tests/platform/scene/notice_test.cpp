// The notice: shown by a content error, drawn above the game for a few seconds or until tapped; a tap
// on it still reaches the game below.
#include "platform/scene/notice.h"

#include <gtest/gtest.h>

#include "platform/content/content_error.h"
#include "scene_fixture.h"

namespace corv {
namespace {

struct Faulty : Component {
  bool fail = false;
  int presses = 0;
  void on_update() override {
    if (fail) {
      fail = false;
      throw content_error("missing object \"x\"");
    }
  }
  void on_pointer_down(const PointerEvent&) override { ++presses; }
};

TEST(Notice, AContentErrorShowsItOverTheGameUntilItsTimeIsUp) {
  testing::SceneFixture f;
  Node& under = testing::add_box(f.root(), "under", {0, -300}, {1280, 200});
  auto& faulty = under.add_component<Faulty>();
  f.frames(2);
  const std::size_t game_items = f.renderer.last_item_count();
  EXPECT_EQ(f.scene->notice().text(), "");

  faulty.fail = true;
  f.frames();
  EXPECT_TRUE(f.log.contains("content error in"));
  EXPECT_EQ(f.scene->notice().text(), Notice::kContentError.english);
  f.frames();
  EXPECT_EQ(f.renderer.last_item_count(), game_items + 3) << "border, panel and text above the game";

  f.seconds(Notice::kSeconds - 0.5);
  EXPECT_TRUE(f.scene->notice().shown());
  f.seconds(1);
  EXPECT_FALSE(f.scene->notice().shown());
  EXPECT_EQ(f.renderer.last_item_count(), game_items);
}

TEST(Notice, ATapOnItDismissesItAndStillReachesTheGame) {
  testing::SceneFixture f;
  Node& under = testing::add_box(f.root(), "under", {0, -300}, {1280, 200});
  auto& faulty = under.add_component<Faulty>();
  f.frames();
  f.scene->notice().show("Something");
  const Rect panel = Notice::panel({1280, 720});

  f.tap_at({panel.x + panel.w + 20, panel.y + 10});  // beside it: the game's
  EXPECT_EQ(faulty.presses, 1);
  EXPECT_TRUE(f.scene->notice().shown());

  f.tap_at({panel.x + panel.w / 2, panel.y + panel.h / 2});  // on it: dismissed, and the game's too
  EXPECT_EQ(faulty.presses, 2);
  EXPECT_FALSE(f.scene->notice().shown());
}

// A lasting notice outlives the count-down and a tap on it, drawn at full strength, until it is hidden
// or replaced; a notice shown after it counts down again.
TEST(Notice, ALastingOneStaysUntilHiddenOrReplaced) {
  testing::SceneFixture f;
  Node& under = testing::add_box(f.root(), "under", {0, -300}, {1280, 200});
  auto& faulty = under.add_component<Faulty>();
  f.frames();
  f.scene->notice().show_lasting("Broken");
  f.seconds(10 * Notice::kSeconds);
  const Rect panel = Notice::panel({1280, 720});
  f.tap_at({panel.x + panel.w / 2, panel.y + panel.h / 2});
  EXPECT_EQ(faulty.presses, 1) << "the tap reaches the game";
  EXPECT_EQ(f.scene->notice().text(), "Broken");
  DrawItems items;
  f.scene->notice().emit_draw(items, {1280, 720});
  ASSERT_FALSE(items.empty());
  EXPECT_FLOAT_EQ(items.back().color.a, 1.0f);
  f.scene->notice().hide();
  EXPECT_FALSE(f.scene->notice().shown());

  f.scene->notice().show_lasting("Broken");
  f.scene->notice().show("Other");
  f.seconds(Notice::kSeconds + 0.5);
  EXPECT_FALSE(f.scene->notice().shown());
}

TEST(Notice, DrawsItsTextInAPanelOnTheCanvas) {
  Notice n;
  DrawItems items;
  n.emit_draw(items, {1280, 720});
  EXPECT_TRUE(items.empty());
  n.show("Your saved game could not be read.");
  n.emit_draw(items, {1280, 720});
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[2].kind, DrawItem::Kind::text);
  EXPECT_EQ(items[2].text, "Your saved game could not be read.");
  const Rect p = Notice::panel({1280, 720});
  EXPECT_GE(p.x, -640);
  EXPECT_LE(p.x + p.w, 640);
  EXPECT_GE(p.y, -360);
  EXPECT_EQ(items[1].local, p);
  EXPECT_GT(items[1].color.a, 0.5f);
}

}  // namespace
}  // namespace corv
