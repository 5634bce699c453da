// Collecting objects: the pick-up, its flight to the bar, appearance effects, taken objects.
#include <gtest/gtest.h>

#include "items_fixture.h"

namespace corv::testing {
namespace {

// Follows an item from the press on it to its box in the inventory bar, and checks what a restart
// shows at several points. The press changes the list and the save at once; the bar catches up
// during a flight of about a second, in which input is locked. Tests therefore compare the list
// right after the tap and the boxes only after running the clock. Items with an appearance effect
// are covered as well, since that effect may play only once.
struct CollectTest : ::testing::Test {
  ItemsGame t;
  std::vector<int> bar() { return t.bar(); }
  // Parses the stored file, so checks see what was written and not the state in memory. Both
  // results are dereferenced unchecked, so the game must have saved before this is called.
  SaveData saved() { return *read_save_stream(*t.g.files.read("Corvanth.txt")).data; }
};

TEST_F(CollectTest, APressTakesTheItemWhichFliesIntoANewBoxOnTop) {
  t.start();
  t.tap("Bg1/obj4");
  // Holds the number of the item in flight and goes back to 0 when the flight is over.
  EXPECT_EQ(t.S().tween_val, 4);
  EXPECT_FALSE(t.S().mouse_enabled);
  EXPECT_EQ(t.S().inv_arr.items(), (std::vector<int>{0, 0, 0, 0, 4}));
  EXPECT_TRUE(saved().obj_arr[4]);
  EXPECT_EQ(saved().inv_arr.items(), (std::vector<int>{0, 0, 0, 0, 4})) << "saved in the same step";
  EXPECT_EQ(t.g.root().find("Bg1/obj4"), nullptr);
  EXPECT_TRUE(t.g.at("tween_mc/4").active_self() && t.g.at("tween_mc/effect").active_self());
  EXPECT_TRUE(t.log_has("obj_click4"));
  t.g.seconds(0.3);
  // A reference to the live child list, so back() further down is the new box once it has landed.
  // By now the four old boxes have moved down a step, to -4.84 up to -1.21, which frees y 0.
  const auto& boxes = t.g.global().Boxes->children();
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(boxes[i]->local_position.y, -1.21f * (4 - i), 1e-3) << i;
  EXPECT_TRUE(t.g.at("Box").active_self());
  t.g.seconds(0.4);
  EXPECT_EQ(bar(), (std::vector<int>{0, 0, 0, 0, 4}));
  EXPECT_FLOAT_EQ(boxes.back()->local_position.y, 0);
  EXPECT_FALSE(t.g.at("Box").active_self());
  EXPECT_FALSE(t.g.at("tween_mc/4").active_self());
  const Vec3 carrier = t.g.at("tween_mc").local_position;
  EXPECT_NEAR(carrier.x, t.S().ibox_pos.x, 1e-3);
  EXPECT_NEAR(carrier.y, t.S().ibox_pos.y, 1e-3);
  // The box is in place after 0.7 s, but input stays locked until the flight's last part has run.
  EXPECT_FALSE(t.S().mouse_enabled);
  t.g.seconds(0.3);
  EXPECT_EQ(t.S().tween_val, 0);
  EXPECT_TRUE(t.S().mouse_enabled);
}

TEST_F(CollectTest, ASecondPressDuringTheFlightDoesNothing) {
  t.start();
  t.g.frames();  // the BlueStar item shows on its second frame
  t.tap("Bg1/obj4");
  t.tap("Bg1/obj6");
  EXPECT_NE(t.g.root().find("Bg1/obj6"), nullptr);
  EXPECT_FALSE(t.S().obj_arr[6]);
  EXPECT_EQ(t.S().inv_arr.size(), 5);
}

TEST_F(CollectTest, ThunderItemsWaitThenGrowFadeAndDropIntoPlaceOnce) {
  t.start();
  Node& item = t.g.at("Bg1/obj5");
  const Vec3 scale = item.local_scale;
  const float y = item.local_position.y;
  EXPECT_FALSE(item.active_self());
  EXPECT_TRUE(t.S().obj_eff_arr1[5]);
  // The flag is saved before the effect has played, so even a restart in the middle would not play
  // it again.
  EXPECT_TRUE(saved().obj_eff_arr1[5]);
  EXPECT_TRUE(t.log_has("obj_enab"));
  t.g.seconds(2.55);
  EXPECT_FALSE(item.active_self());
  t.g.seconds(0.1);
  ASSERT_TRUE(item.active_self());
  // The item appears between 2.55 and 2.65 s and starts growing at once, so the tolerance leaves
  // room for up to 0.1 s of growth.
  EXPECT_NEAR(item.local_scale.x, 0.3f * scale.x, 0.15f);
  EXPECT_LT(item.color.a, 1);
  EXPECT_GT(item.local_position.y, y);
  t.g.seconds(0.8);
  EXPECT_FLOAT_EQ(item.local_scale.x, scale.x);
  EXPECT_FLOAT_EQ(item.color.a, 1);
  EXPECT_FLOAT_EQ(item.local_position.y, y);
  t.start();  // the next visit: no effect
  EXPECT_TRUE(t.g.at("Bg1/obj5").active_self());
  EXPECT_FLOAT_EQ(t.g.at("Bg1/obj5").local_scale.x, scale.x);
}

TEST_F(CollectTest, ATakenItemNeverComesBack) {
  t.start();
  t.tap("Bg1/obj4");
  t.g.seconds(1);
  t.start();
  EXPECT_EQ(t.g.root().find("Bg1/obj4"), nullptr);
  EXPECT_TRUE(t.log_has("obj_start...4"));
  EXPECT_EQ(bar(), (std::vector<int>{0, 0, 0, 0, 4}));
}

TEST_F(CollectTest, ARestartDuringTheFlightShowsTheItemInTheBar) {
  t.start();
  t.tap("Bg1/obj4");
  t.g.seconds(0.3);
  // The pick-up was saved at the press, so the new start builds the box from the list and needs
  // nothing from the broken-off flight.
  t.start();
  EXPECT_EQ(bar(), (std::vector<int>{0, 0, 0, 0, 4}));
  EXPECT_EQ(t.g.root().find("Bg1/obj4"), nullptr);
  EXPECT_TRUE(t.S().mouse_enabled);
}

TEST_F(CollectTest, AnItemWhoseRemovalListHoldsTakesTheOtherItemOutDuringTheFlight) {
  t.start({4});
  t.g.frames();
  t.tap("Bg1/obj6");  // iobj_remove "4" when obj6
  EXPECT_EQ(t.S().inv_arr.items(), (std::vector<int>{0, 0, 0, 0, 4, 6}));
  // Item 4 leaves while 6 is still in the air, so the slide that closes its gap meets the one that
  // makes room for 6. The positions below show that both settle on the same grid.
  t.g.seconds(0.55);
  EXPECT_EQ(t.S().inv_arr.items(), (std::vector<int>{0, 0, 0, 0, 6}));
  t.g.seconds(1);
  EXPECT_EQ(bar(), t.S().inv_arr.items());
  const auto& boxes = t.g.global().Boxes->children();
  for (std::size_t i = 0; i < boxes.size(); ++i)
    EXPECT_NEAR(boxes[i]->local_position.y, -1.21f * static_cast<float>(boxes.size() - 1 - i), 1e-3) << i;
}

TEST_F(CollectTest, AnItemInAZoomViewIsTakenThereToo) {
  t.start();
  t.tap("Bg1/zoom3");
  t.tap("Zoom/zoom3/obj8");
  t.g.seconds(1.1);
  EXPECT_EQ(bar(), (std::vector<int>{0, 0, 0, 0, 8}));
}

}  // namespace
}  // namespace corv::testing
