// The inventory bar: building, adding and removing boxes, the touch window.
#include <gtest/gtest.h>

#include "items_fixture.h"

namespace corv::testing {
namespace {

// Checks that the boxes of the inventory bar, the children of Global.Boxes, follow the item list
// S().inv_arr through removals, pick-ups and restarts. The list given to start() comes after four
// placeholders, which count as item 0. Boxes stand 1.21 apart with the newest at y 0, and a change
// to the list is followed by slides, so tests run the clock before they compare positions. A
// removal that cannot reach the bar must leave list, boxes and sound untouched.
TEST(BarTest, RemovalWithoutTheBarKeepsTheItemAndSaysWhy) {
  ItemsGame t;
  t.start({5});
  t.g.global().box_add = nullptr;
  t.g.global().iobj_remove_fun(5);
  EXPECT_EQ(t.S().inv_arr.items(), (std::vector<int>{0, 0, 0, 0, 5}));
  EXPECT_EQ(t.g.global().Boxes->child_count(), 5u);
  EXPECT_TRUE(t.log_has("inventry obj remove problem....5: Global.box_add must refer to the inventory bar"));
  EXPECT_EQ(t.g.base.audio.count("play", "sounds/remove.wav"), 0);
}

}  // namespace
}  // namespace corv::testing

namespace corv::testing {
namespace {

struct BarLayoutTest : ::testing::Test {
  ItemsGame t;
  std::vector<int> bar() { return t.bar(); }
  // Heights in child order, oldest box first, read at the moment of the call, so a running slide
  // gives values in between.
  std::vector<float> ys() {
    std::vector<float> out;
    for (const auto& b : t.g.global().Boxes->children()) out.push_back(b->local_position.y);
    return out;
  }
};

TEST_F(BarLayoutTest, ANewGameShowsFourPlaceholdersAndAResumeTheSavedOrder) {
  t.start();
  EXPECT_EQ(bar(), (std::vector<int>{0, 0, 0, 0}));
  const std::vector<float> expected{-3.63f, -2.42f, -1.21f, 0};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(ys()[i], expected[i], 1e-4);
  t.S().inv_arr.add(5);
  t.S().inv_arr.add(9);
  // Adding to the list builds no boxes; the save carries 5 and 9 over to the next start(), which
  // does.
  t.g.global().SaveGame();
  t.start();
  EXPECT_EQ(bar(), (std::vector<int>{0, 0, 0, 0, 5, 9}));
  EXPECT_FLOAT_EQ(ys().back(), 0) << "the newest on top";
}

TEST_F(BarLayoutTest, RemovingABoxMovesOnlyTheOlderOnesUp) {
  t.start({2, 3});
  const std::vector<float> before = ys();
  t.g.global().iobj_remove_fun(0);  // index 0 of 6: nothing older
  t.g.global().iobj_remove_fun(2);  // now index 3 of 5
  t.g.seconds(0.4);
  ASSERT_EQ(ys().size(), 4u);
  // The survivors are the old boxes 1, 2, 3 and 5. Item 2 was old box 4, so 1 to 3 rise by one
  // step of 1.21 and 5 stays at 0.
  EXPECT_NEAR(ys()[0], before[1] + 1.21f, 1e-4);
  EXPECT_NEAR(ys()[2], before[3] + 1.21f, 1e-4);
  EXPECT_NEAR(ys()[3], before[5], 1e-4);
  EXPECT_EQ(bar(), t.S().inv_arr.items());
}

TEST_F(BarLayoutTest, RemovalsDuringRunningTweensEndInTheSettledLayout) {
  t.start({2, 3, 4, 5});
  // Each removal lands while the slide of the one before is still running.
  for (int item : {3, 0, 5}) {
    // The list 0 0 0 0 2 3 4 5 loses 3, then its first 0, then the newest. A slide aimed from a
    // box's height in mid-slide, not from its settled place, would end off the 1.21 grid.
    t.g.global().iobj_remove_fun(item);
    t.g.seconds(0.1);
  }
  t.g.seconds(0.4);
  EXPECT_EQ(bar(), (std::vector<int>{0, 0, 0, 2, 4}));
  const std::vector<float> expected{-4.84f, -3.63f, -2.42f, -1.21f, 0};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(ys()[i], expected[i], 1e-4) << i;
}

TEST_F(BarLayoutTest, CollectingWhileScrolledScrollsBackFirst) {
  t.start({1, 2, 3, 7});
  Node& column = *t.g.global().Boxes;
  const float home = column.local_position.y;
  t.g.global().down_arw_fun();
  t.g.seconds(0.7);
  ASSERT_NEAR(column.local_position.y, home + 1.21f, 1e-4);
  t.tap("Bg1/obj4");
  EXPECT_TRUE(t.log_has("come111"));
  t.g.seconds(1.1);
  EXPECT_NEAR(column.local_position.y, home, 1e-4);
  EXPECT_EQ(bar().back(), 4);
}

TEST_F(BarLayoutTest, AnEmptyBarTakesTheTemplatesScaleForTheArrivalBox) {
  t.g.load();
  // The list has to be emptied and saved before start(), which builds the bar from the save.
  t.S().inv_arr = TrackedIntList({}, 4, 8);  // every box removed, the placeholders too
  t.g.global().SaveGame();
  t.start();
  ASSERT_EQ(t.g.global().Boxes->child_count(), 0u);
  t.tap("Bg1/obj4");
  t.g.seconds(0.65);
  EXPECT_NEAR(t.g.at("Box").local_scale.x, 100, 1e-3);
  t.g.seconds(0.5);
  EXPECT_EQ(bar(), (std::vector<int>{4}));
}

TEST_F(BarLayoutTest, AnItemWithoutAPictureGetsAnEmptyBoxAndAnErrorLine) {
  t.start({70});
  // A box without a picture reads as -1 while the list holds 70, so the two agree again only after
  // the removal.
  EXPECT_EQ(bar(), (std::vector<int>{0, 0, 0, 0, -1}));
  EXPECT_TRUE(t.log_has("box_add on \"inventory/Boxes\": the box template has no picture for item 70"));
  t.g.global().iobj_remove_fun(70);
  EXPECT_EQ(bar(), t.S().inv_arr.items()) << "the bar still follows the list";
}

}  // namespace
}  // namespace corv::testing
