// Horizontal scroll view: dragging, inertia, clamping at the ends, the linked scroll bar.
#include <gtest/gtest.h>

#include "platform/widgets/button.h"
#include "platform/widgets/scroll_bar.h"
#include "platform/widgets/scroll_view.h"
#include "scene_fixture.h"

namespace corv::testing {
namespace {

// Drives a scroll view with a simulated pointer and checks the content's x, the view's value and
// the linked bar against each other. The value is the share of the 800 units of travel covered:
// content x is -200 at value 0 and -1000 at value 1, so x = -200 - 800 * value. The fixture puts a
// button on the content, to tell scrolling from clicking, and records the value changes the view
// reports.
struct ScrollViewTest : ::testing::Test {
  SceneFixture f;
  ScrollView* view = nullptr;
  ScrollBar* bar = nullptr;
  Node* content = nullptr;
  Button* page_button = nullptr;
  int page_clicks = 0;
  std::vector<float> changes;

  // A 400-wide viewport at x 100 over 1200 units of content: 800 units of travel.
  void SetUp() override {
    Node& sv = add_box(f.root(), "Scroll View", {100, 0}, {400, 200});
    view = &sv.add_component<ScrollView>();
    view->viewport = {400, 200};
    view->content_width = 1200;
    Node& viewport = sv.add_child("Viewport");
    content = &viewport.add_child("Content");
    // Half the viewport's width to the left, so the content's left end meets the viewport's left
    // edge: value 0.
    content->local_position = {-200, 0, 0};
    view->content = content;
    // Lands at x 100 in the scene (100 - 200 + 200), so a tap there hits it.
    Node& page = add_box(*content, "page", {200, 0}, {300, 150});
    page_button = &page.add_component<Button>();
    page_button->add_listener([this] { ++page_clicks; });

    Node& b = f.root().add_child("Scrollbar");
    b.local_position = {0, -300, 0};
    bar = &b.add_component<ScrollBar>();
    view->scrollbar = bar;
    view->add_on_change([this](float v) { changes.push_back(v); });
    f.frames();
  }

  // Drags from x0 to x1 in `steps` frames of equal moves, then releases.
  void drag(float x0, float x1, int steps) {
    f.press_at({x0, 0});
    for (int i = 1; i <= steps; ++i) f.move_to({x0 + (x1 - x0) * i / steps, 0});
    f.release_at({x1, 0});
  }
};

TEST_F(ScrollViewTest, DragFollowsThePointerThenGlidesAndSlowsDownWithinBounds) {
  EXPECT_FLOAT_EQ(view->value(), 0);
  f.press_at({150, 0});
  // Ten moves of 10 take the pointer from 150 to 50; content goes from -200 to -300, which is 100
  // of the 800 units.
  for (int i = 1; i <= 10; ++i) f.move_to({150 - 10.0f * i, 0});
  EXPECT_TRUE(view->dragging());
  EXPECT_FLOAT_EQ(content->local_position.x, -300) << "content follows the pointer";
  EXPECT_FLOAT_EQ(view->value(), 100.0f / 800);
  EXPECT_FLOAT_EQ(bar->value(), view->value()) << "the bar follows while dragging";
  f.release_at({50, 0});
  EXPECT_EQ(page_clicks, 0) << "a drag over a button is a scroll, not a click";
  EXPECT_GT(view->velocity(), 0) << "released while moving";

  const float at_release = view->value();
  f.seconds(0.5);
  const float half_second = view->value();
  EXPECT_GT(half_second, at_release) << "inertia carries the content on";
  f.seconds(5);
  EXPECT_EQ(view->velocity(), 0) << "it comes to rest";
  const float rest = view->value();
  EXPECT_GT(rest, half_second);
  EXPECT_LT(rest, 1);
  EXPECT_FLOAT_EQ(bar->value(), rest);
  ASSERT_FALSE(changes.empty());
  EXPECT_FLOAT_EQ(changes.back(), rest);
  f.seconds(1);
  EXPECT_EQ(view->value(), rest);
}

TEST_F(ScrollViewTest, AFlingStopsAtTheEndsWithoutOvershoot) {
  // The drag itself covers 300 units and leaves the content near -500; the glide must do the rest.
  drag(250, -50, 3);  // fast to the left: towards value 1
  bool passed_end = false;
  for (int i = 0; i < 180; ++i) {
    f.frames();
    // Looked at after every frame, since an overshoot that is corrected later would not show in
    // the final position.
    passed_end |= content->local_position.x < -1000;
  }
  EXPECT_FALSE(passed_end);
  EXPECT_FLOAT_EQ(content->local_position.x, -1000) << "right end of the content at the viewport's right edge";
  EXPECT_EQ(view->velocity(), 0);

  // Three drags of 300 make 900 units, more than the 800 of travel, so the start is within reach
  // whatever the glide adds.
  drag(-50, 250, 3);
  drag(-50, 250, 3);
  drag(-50, 250, 3);
  f.seconds(3);
  EXPECT_FLOAT_EQ(content->local_position.x, -200);
  EXPECT_FLOAT_EQ(view->value(), 0);
  EXPECT_FLOAT_EQ(bar->value(), 0);
}

TEST_F(ScrollViewTest, ElasticViewSpringsBackFromBeyondAnEnd) {
  view->elastic = true;
  f.press_at({100, 0});
  // The pointer moves 200 in all; content that followed it fully would reach x 0.
  for (int i = 1; i <= 10; ++i) f.move_to({100 + 20.0f * i, 0});  // pulls beyond value 0
  EXPECT_GT(content->local_position.x, -200) << "pulled past the end";
  EXPECT_LT(content->local_position.x, 0) << "but by less than the pointer moved";
  f.release_at({300, 0});
  f.seconds(2);
  EXPECT_FLOAT_EQ(content->local_position.x, -200);
}

TEST_F(ScrollViewTest, BarAndViewSetEachOther) {
  bar->set_value(0.5f);
  EXPECT_FLOAT_EQ(content->local_position.x, -600);
  EXPECT_FLOAT_EQ(view->value(), 0.5f);
  view->set_value(2);  // clamped
  EXPECT_FLOAT_EQ(bar->value(), 1);
  EXPECT_FLOAT_EQ(content->local_position.x, -1000);
  f.frames(5);
  EXPECT_FLOAT_EQ(view->value(), 1) << "a set value stays";
}

TEST_F(ScrollViewTest, ATapOnContentStillClicksItsButton) {
  f.tap_at({100, 0});
  EXPECT_EQ(page_clicks, 1);
  // The tap counts as a click and leaves the content where it was, unlike a drag that starts on
  // the same button.
  EXPECT_FLOAT_EQ(view->value(), 0);
}

}  // namespace
}  // namespace corv::testing
