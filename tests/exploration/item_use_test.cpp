// Using an item: dragging it from the bar onto single-slot, multi-slot, key-hole and final targets.
#include <gtest/gtest.h>

#include "exploration/HitScript.h"
#include "exploration/Inventory_Script.h"
#include "items_fixture.h"
#include "platform/widgets/sprite_renderer.h"

namespace corv::testing {
namespace {

// Every test drives the item fixture through pointer presses and drags, then compares three views
// of the result: the shared state, the nodes of the scene and, where it matters, the save file.
struct ItemUseTest : ::testing::Test {
  ItemsGame t;
  // Looks at the renderer's flag alone, not at whether the node is active, because an unfilled
  // slot hides its picture by that flag while the node stays in place.
  bool drawn(const std::string& path) { return t.g.at(path).get_component<SpriteRenderer>()->enabled(); }
  bool collider_on(const std::string& path) { return t.g.at(path).get_component<BoxCollider>()->enabled(); }
  // A picture is a child of its box, so its home is the local origin. The test is exact: a picture
  // still on its way back, or parked at x = 5000, does not count.
  bool in_box(Node& picture) {
    const Vec3 p = picture.local_position;
    return p.x == 0 && p.y == 0 && p.z == 0;
  }
  // Decodes the file again, so it shows what was written and not what is in memory. Both
  // dereferences assume a readable save, so call it only after something has been saved.
  SaveData saved() { return *read_save_stream(*t.g.files.read("Corvanth.txt")).data; }
  // The bar is rebuilt from what the boxes show, so this catches a box left behind or lost when
  // the list changed.
  void expect_bar_matches_list() { EXPECT_EQ(t.bar(), t.S().inv_arr.items()); }
};

TEST_F(ItemUseTest, TheRightItemFillsASingleSlotTargetAndLeavesTheBar) {
  t.start({7, 8});
  EXPECT_FALSE(drawn("Bg1/board7/panel/7")) << "the placed picture is hidden until the item is used";
  // The wrong item goes first, so the drop that follows also proves that a refusal leaves the
  // target ready for use.
  t.drop(8, "Bg1/board7");
  EXPECT_TRUE(in_box(t.picture(8))) << "a wrong item goes back to its box";
  EXPECT_FALSE(t.S().hit_arr[7]);
  EXPECT_TRUE(t.log_has("hit...False"));
  t.drop(7, "Bg1/board7");
  EXPECT_TRUE(t.S().hit_arr[7]);
  EXPECT_TRUE(t.S().seen_arr[11]) << "Saw_Another_Hint";
  EXPECT_TRUE(drawn("Bg1/board7/panel/7"));
  EXPECT_FALSE(collider_on("Bg1/board7"));
  EXPECT_TRUE(t.active("Bg1/board7_done"));
  // The list opens with four zero entries, the placeholders. It held 0, 0, 0, 0, 7, 8 and loses
  // the 7, so item 8 moves up one place.
  EXPECT_EQ(t.S().inv_arr.items(), (std::vector<int>{0, 0, 0, 0, 8}));
  // No time has passed since the drop, so the save belongs to the drop itself and does not wait
  // for the open look.
  EXPECT_EQ(saved().inv_arr.items(), (std::vector<int>{0, 0, 0, 0, 8}));
  EXPECT_TRUE(saved().hit_arr[7]);
  EXPECT_EQ(t.g.base.audio.count("play", "sounds/door.wav"), 1) << "Dooropen_snd";
  t.g.seconds(0.35);
  // find gives null for an absent node, so this asks for the panel to be destroyed and not just
  // hidden.
  EXPECT_EQ(t.g.root().find("Bg1/board7/panel"), nullptr);
  EXPECT_TRUE(t.g.at("Bg1/board7/object").active_self());
  expect_bar_matches_list();
}

TEST_F(ItemUseTest, ADropOutsideEveryZoneGoesBackAndChangesNothing) {
  t.start({7});
  t.drop(7, Vec2{-100, 0});
  EXPECT_TRUE(in_box(t.picture(7)));
  EXPECT_EQ(t.S().inv_arr.items(), (std::vector<int>{0, 0, 0, 0, 7}));
  EXPECT_FALSE(t.S().hit_arr[7]);
}

TEST_F(ItemUseTest, TheDraggedPictureFollowsThePointer) {
  t.start({7});
  Node& picture = t.picture(7);
  const Vec2 from = t.where(picture);
  // The pointer sits at (10, -5) from the picture's centre. Moved to (0, 0), it must leave the
  // centre at (0 - 10, 0 + 5) = (-10, 5); a picture that jumped to the pointer would be at (0, 0).
  t.g.base.press_at(from + Vec2{10, -5});  // pressed off its centre: the offset is kept
  t.g.base.move_to(Vec2{0, 0});
  EXPECT_NEAR(t.where(picture).x, -10, 0.01);
  EXPECT_NEAR(t.where(picture).y, 5, 0.01);
  t.g.base.release_at(Vec2{0, 0});
  EXPECT_TRUE(in_box(picture));
}

TEST_F(ItemUseTest, AMultiSlotTargetByZoneTakesItsRangeInAnyEmptyZone) {
  t.start({20, 21, 22, 23, 24});
  t.drop(24, "Bg1/board20/panel/20");
  EXPECT_TRUE(in_box(t.picture(24))) << "outside the range 20..23";
  EXPECT_FALSE(t.S().hit_arr[20]);
  // Each item goes to a zone with a different number, to show that the zone decides the slot: item
  // 22 in zone 20 sets hit_arr[20]. Item 21 is kept for the last zone.
  const std::pair<int, const char*> drops[] = {{22, "20"}, {20, "21"}, {23, "22"}};
  for (const auto& [item, zone] : drops) {
    t.drop(item, std::string("Bg1/board20/panel/") + zone);
    const int slot = std::stoi(zone);
    EXPECT_TRUE(t.S().hit_arr[static_cast<std::size_t>(slot)]) << zone;
    EXPECT_TRUE(drawn(std::string("Bg1/board20/panel/") + zone));
    EXPECT_FALSE(collider_on(std::string("Bg1/board20/panel/") + zone));
  }
  // Three of four slots are filled, so the target must still show its panel and not its open look.
  EXPECT_TRUE(t.g.at("Bg1/board20/panel").active_self());
  EXPECT_FALSE(t.g.at("Bg1/board20/object").active_self());
  t.drop(21, "Bg1/board20/panel/23");
  EXPECT_TRUE(t.log_has("multihit...drag_val_start..20drag_val_end..23board_name......board20"));
  EXPECT_EQ(t.S().inv_arr.items(), (std::vector<int>{0, 0, 0, 0, 24}));
  t.g.seconds(0.55);
  EXPECT_TRUE(t.g.at("Bg1/board20/object").active_self());
  EXPECT_EQ(t.g.root().find("Bg1/board20/panel"), nullptr) << "without Panel_Active the panel goes";
  expect_bar_matches_list();
}

TEST_F(ItemUseTest, AMultiSlotTargetByItemFillsTheItemsOwnSlotOnce) {
  t.start({31, 31});
  // The reverse of the test above: the zone dropped on is 30, but the item's own number picks the
  // slot, so 31 is filled and 30 stays empty.
  t.drop(31, "Bg1/board30/panel/30");
  EXPECT_TRUE(t.S().hit_arr[31]);
  EXPECT_FALSE(t.S().hit_arr[30]);
  // Slot 31 is taken by now, so the second copy is refused and remains in the list.
  t.drop(31, "Bg1/board30/panel/30");
  EXPECT_EQ(t.S().inv_arr.items(), (std::vector<int>{0, 0, 0, 0, 31})) << "a duplicate never fills a slot twice";
  EXPECT_TRUE(in_box(t.picture(31)));
}

TEST_F(ItemUseTest, TheKeyOpensTheFirstHoleComesBackAndIsUsedUpInTheSecond) {
  t.start({6});
  t.drop(6, "Bg1/key_hit1");
  EXPECT_TRUE(t.S().hit_arr[6]);
  // The key is moved away but stays in the list, so its box is still there for it to return to.
  EXPECT_EQ(t.picture(6).local_position.x, 5000) << "parked out of sight";
  EXPECT_EQ(t.S().inv_arr.items(), (std::vector<int>{0, 0, 0, 0, 6}));
  // Long enough for the hole's open look to appear and for the key to be back in its box, which
  // the next drop needs.
  t.g.seconds(2.25);
  EXPECT_TRUE(in_box(t.picture(6)));
  EXPECT_TRUE(t.g.at("Bg1/key_hit1/object").active_self());
  EXPECT_EQ(t.g.root().find("Bg1/key_hit1/panel"), nullptr);
  EXPECT_FALSE(collider_on("Bg1/key_hit1"));
  t.drop(6, "Bg1/key_hit2");
  // The slot belongs to the hole and not to the key: item 6 fills slot 6 at the first hole and
  // slot 50 at the second.
  EXPECT_TRUE(t.S().hit_arr[50]);
  EXPECT_EQ(t.S().inv_arr.items(), (std::vector<int>{0, 0, 0, 0}));
  expect_bar_matches_list();
}

TEST_F(ItemUseTest, TheFinalTargetEndsTheGameAndParksTheLastItem) {
  t.start({40});
  t.drop(40, "Bg1/board40");
  EXPECT_TRUE(t.S().hit_arr[40]);
  EXPECT_FALSE(t.S().mouse_enabled);
  EXPECT_EQ(t.g.base.audio.count("stop", "sounds/music.wav"), 1) << "Bg_snd stops";
  EXPECT_EQ(t.S().inv_arr.items(), (std::vector<int>{0, 0, 0, 0, 40})) << "parked, not removed";
  EXPECT_EQ(t.picture(40).local_position.x, 5000);
  // The waits bracket two moments. The first page is absent at 1.95 s and shown at 2.05 s; the
  // last one is absent at 2.05 + 2.9 = 4.95 s and shown at 5.10 s. Input is off from the drop and
  // on again by the final check.
  t.g.seconds(1.95);
  EXPECT_FALSE(t.active("complete"));
  t.g.seconds(0.1);
  EXPECT_TRUE(t.active("complete"));
  EXPECT_TRUE(t.g.at("Bg1/board40/char").active_self());
  t.g.seconds(2.9);
  EXPECT_FLOAT_EQ(t.g.at("Bg1/board40/char").local_scale.x, 2);
  EXPECT_FALSE(t.active("GameComplete"));
  t.g.seconds(0.15);
  EXPECT_TRUE(t.active("GameComplete"));
  EXPECT_TRUE(t.S().mouse_enabled);
  EXPECT_FALSE(t.g.at("inventory").active_self());
}

TEST_F(ItemUseTest, OnlyPicturesInsideTheWindowCanBePressed) {
  // Four placeholders and eight items make the twelve. The window starts at the newest end, so 9,
  // 8, 7, 5 and 4 can be pressed and the older 3, 2 and 1 cannot.
  t.start({1, 2, 3, 4, 5, 7, 8, 9});  // twelve boxes, five fit between the arrows
  auto touchable = [&](int item) { return t.picture(item).get_component<BoxCollider>()->enabled(); };
  for (int item : {9, 8, 7, 5, 4}) EXPECT_TRUE(touchable(item)) << item;
  for (int item : {3, 2, 1}) EXPECT_FALSE(touchable(item)) << item;
  EXPECT_FALSE(t.g.global().Boxes->child_at(0).child_at(0).get_component<BoxCollider>()->enabled())
      << "a placeholder never";
  t.g.global().down_arw_fun();
  // Lets the scroll finish before the colliders are read. The window has moved towards the older
  // items: 3 comes in and 9 goes out.
  t.g.seconds(0.7);
  EXPECT_TRUE(touchable(3));
  EXPECT_FALSE(touchable(9)) << "scrolled above the up arrow";
}

TEST_F(ItemUseTest, PressingAListedItemOpensItsInnerViewInsteadOfADrag) {
  t.start({7, 12});
  Node& note = t.picture(12);
  t.tap("inventory/Boxes");  // nothing there: the column itself has no collider
  t.g.base.tap_at(t.where(note));
  EXPECT_TRUE(t.S().inner_open);
  EXPECT_FALSE(note.active_self());
  EXPECT_FALSE(note.get_component<Inventory_Script>()->dragging);
  t.drop(7, "Bg1/board7");  // the room is hidden: the drop finds no target, but the drag works
  EXPECT_TRUE(in_box(t.picture(7)));
  // Needed beside the check above, because a picture that was never dragged would be in its box
  // too. The log entry proves that the drag began.
  EXPECT_TRUE(t.log_has("init_drag_val7"));
}

TEST_F(ItemUseTest, AResumeRebuildsFilledSlotsAndCompletedTargets) {
  t.start();
  // Set directly, which skips the save a real drop makes; hence the explicit SaveGame before the
  // second start reads the same folder.
  t.S().hit_arr[20] = t.S().hit_arr[21] = t.S().hit_arr[7] = true;
  t.g.global().SaveGame();
  t.start();
  EXPECT_TRUE(drawn("Bg1/board20/panel/20") && drawn("Bg1/board20/panel/21"));
  EXPECT_FALSE(drawn("Bg1/board20/panel/22"));
  EXPECT_FALSE(collider_on("Bg1/board20/panel/20"));
  // Slots 20 and 21 are filled but 22 is not, so its zone must keep the tag that marks a drop
  // zone.
  EXPECT_EQ(t.g.at("Bg1/board20/panel/22").tag, "Finish");
  EXPECT_FALSE(t.g.at("Bg1/board20/object").active_self());
  // On a resume the panel of a completed target is only hidden, whereas in play it is destroyed.
  // Code that looks it up has to cope with both.
  EXPECT_FALSE(t.g.at("Bg1/board7/panel").active_self());
  EXPECT_TRUE(t.g.at("Bg1/board7/object").active_self());
  EXPECT_FALSE(collider_on("Bg1/board7"));
  EXPECT_TRUE(t.active("Bg1/board7_done"));
}

TEST_F(ItemUseTest, ADropDuringAPickUpKeepsTheBarInStepWithTheList) {
  t.start({7});
  t.tap("Bg1/obj4");  // input is off for the flight, but a drag still runs
  // The drop removes item 7 while item 4 is still on its way to the bar, so a removal and an
  // addition overlap. The bar must end with 4 alone after the placeholders.
  t.drop(7, "Bg1/board7");
  t.g.seconds(1.2);
  EXPECT_EQ(t.S().inv_arr.items(), (std::vector<int>{0, 0, 0, 0, 4}));
  expect_bar_matches_list();
  const auto& boxes = t.g.global().Boxes->children();
  // The newest box sits at 0 and each older one 1.21 lower. With five boxes, index 0 is at -1.21 *
  // 4 = -4.84 and index 4 at 0. The unsigned subtraction cannot wrap, since i is below the size.
  for (std::size_t i = 0; i < boxes.size(); ++i)
    EXPECT_NEAR(boxes[i]->local_position.y, -1.21f * static_cast<float>(boxes.size() - 1 - i), 1e-3) << i;
}

TEST_F(ItemUseTest, AZoneWithoutATargetIsAnErrorAndTheItemStays) {
  t.start({7});
  // Given the tag and the overlap flag so that a drop recognises it as a zone, but no HitScript to
  // answer for it.
  Node& zone = add_box(t.g.at("Bg1"), "board99", {-100, 100}, {80, 80});
  zone.tag = "Finish";
  zone.get_component<BoxCollider>()->overlap_only = true;
  t.g.frames();
  t.drop(7, Vec2{-100, 100});
  EXPECT_TRUE(t.log_has("content error in Inventory_Script on"));
  EXPECT_TRUE(t.log_has("drop zone \"Bg1/board99\" belongs to no HitScript"));
  EXPECT_TRUE(in_box(t.picture(7)));
  EXPECT_EQ(t.S().inv_arr.items(), (std::vector<int>{0, 0, 0, 0, 7}));
}

}  // namespace
}  // namespace corv::testing
