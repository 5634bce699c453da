// Item removal, condition checks, the inventory scroll arrows, the test display and the sounds.
#include <gtest/gtest.h>

#include <limits>

#include "backends/headless/recording_audio.h"
#include "exploration/box_add.h"
#include "game_fixture.h"
#include "platform/widgets/text_label.h"

namespace corv::testing {
namespace {

struct InventoryTest : ::testing::Test {
  GameFixture g;
  // A game whose bar shows `items` (the inventory is shown, so the bar builds its boxes).
  void start_with(std::vector<int> items) {
    g.load();
    // Only entries from index 4 on are added, so `items` has to begin with the four zeros that a
    // fresh game's list already holds. They go in before the inventory is shown, because showing
    // it is what builds the boxes.
    for (std::size_t i = 4; i < items.size(); ++i) g.S().inv_arr.add(items[i]);
    g.at("inventory").set_active(true);
    g.frames();
    ASSERT_EQ(g.global().Boxes->child_count(), items.size());
  }
  // The item shown by each box of the column, bottom (oldest) first.
  std::vector<int> shown() {
    // A box holds one child per item number and shows the held one, so the index of the active
    // child is the item. A placeholder reads as 0.
    std::vector<int> out;
    for (const auto& box : g.global().Boxes->children())
      for (std::size_t k = 0; k < box->child_count(); ++k)
        if (box->child(k)->active_self()) out.push_back(static_cast<int>(k));
    return out;
  }
  int removal_sounds() { return g.base.audio.count("play", "sounds/remove.wav"); }
};

TEST_F(InventoryTest, BarIsBuiltFromTheListNewestOnTop) {
  start_with({0, 0, 0, 0, 5, 9});
  EXPECT_EQ(shown(), (std::vector<int>{0, 0, 0, 0, 5, 9}));
  const auto& boxes = g.global().Boxes->children();
  EXPECT_FLOAT_EQ(boxes.back()->local_position.y, 0);
  // Six boxes have five gaps of 1.21 between them, which puts the oldest at -6.05 with the newest
  // at 0.
  EXPECT_NEAR(boxes.front()->local_position.y, -1.21f * 5, 1e-4);
}

TEST_F(InventoryTest, EmptyRemovalListRemovesNothingEvenWithConditions) {
  start_with({0, 0, 0, 0, 5});
  for (const char* list : {"", "0"}) {
    g.global().iobj_remove_conditions("obj5", list);
    // One second outlasts the half-second delay of a list's first entry, so a late removal would
    // be noticed as well.
    g.seconds(1);
    EXPECT_EQ(g.S().inv_arr.items(), (std::vector<int>{0, 0, 0, 0, 5})) << list;
  }
  EXPECT_EQ(removal_sounds(), 0);
}

TEST_F(InventoryTest, TwoItemsWithHoldingConditionsLeaveNowAndAfterHalfASecond) {
  start_with({0, 0, 0, 0, 5, 7});
  // The condition names map to array slots: obj5 reads `obj_arr[5]` and code12 reads
  // `code_arr[12]`. Both have to be true before anything in the list is removed.
  g.S().obj_arr[5] = g.S().code_arr[12] = true;
  g.global().iobj_remove_conditions("obj5,code12", "5,7");
  EXPECT_EQ(g.S().inv_arr.items(), (std::vector<int>{0, 0, 0, 0, 5})) << "the second entry leaves at once";
  EXPECT_EQ(removal_sounds(), 1);
  EXPECT_TRUE(g.log().contains("5...remove....2....obj5"));
  EXPECT_TRUE(g.log().contains("code12...1...true...12"));
  // The first entry waits 0.5 s, which is 30 frames at 60 per second: after 29 the item is still
  // held, and the 30th takes it.
  g.frames(29);
  EXPECT_EQ(g.S().inv_arr.size(), 5);
  g.frames(1);
  EXPECT_EQ(g.S().inv_arr.items(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(removal_sounds(), 2);
  g.seconds(0.5);
  EXPECT_EQ(shown(), (std::vector<int>{0, 0, 0, 0}));
  SaveData saved = *read_save_stream(*g.files.read("Corvanth.txt")).data;
  EXPECT_EQ(saved.inv_arr.items(), (std::vector<int>{0, 0, 0, 0})) << "each removal saves";
}

TEST_F(InventoryTest, ConditionsThatDoNotAllHoldRemoveNothingAndAreNotRetried) {
  start_with({0, 0, 0, 0, 3});
  g.S().obj_arr[3] = true;  // puzzle 12 unsolved
  g.global().iobj_remove_conditions("obj3,code12", "3");
  g.seconds(1);
  // The condition becomes true only after the delay has passed. The item staying put shows that
  // conditions are read once, at the call, and not polled afterwards.
  g.S().code_arr[12] = true;
  g.seconds(1);
  EXPECT_EQ(g.S().inv_arr.items(), (std::vector<int>{0, 0, 0, 0, 3}));
  EXPECT_EQ(removal_sounds(), 0);
}

TEST_F(InventoryTest, PlaceholderFirstEntryRemovesAPlaceholderBoxLater) {
  start_with({0, 0, 0, 0, 6});
  // An empty condition list counts as holding. Item 6 leaves at once as the second entry, and the
  // 0 in front of it is then removed like any other item, whereas a list of just "0" removes
  // nothing.
  g.global().iobj_remove_conditions("", "0,6");
  EXPECT_EQ(g.S().inv_arr.items(), (std::vector<int>{0, 0, 0, 0}));
  g.seconds(0.5);
  EXPECT_EQ(g.S().inv_arr.items(), (std::vector<int>{0, 0, 0}));
  g.frames();
  EXPECT_EQ(shown(), (std::vector<int>{0, 0, 0}));
}

TEST_F(InventoryTest, AnItemHeldTwiceLosesItsOldestOccurrence) {
  start_with({0, 0, 0, 0, 4, 8, 4});
  // Item 4 sits at indices 4 and 6. Index 4 is the older one, so the 4 that remains comes after
  // the 8.
  g.global().iobj_remove_fun(4);
  g.frames();
  EXPECT_EQ(g.S().inv_arr.items(), (std::vector<int>{0, 0, 0, 0, 8, 4}));
  EXPECT_EQ(shown(), (std::vector<int>{0, 0, 0, 0, 8, 4}));
}

TEST_F(InventoryTest, RemovingABoxSlidesOnlyTheOlderOnesUp) {
  start_with({0, 0, 0, 0, 2, 3});
  std::vector<float> before;
  for (const auto& b : g.global().Boxes->children()) before.push_back(b->local_position.y);
  g.global().iobj_remove_fun(0);  // index 0 of 6: nothing is older
  g.global().iobj_remove_fun(2);  // now index 3 of 5
  g.seconds(0.4);
  const auto& boxes = g.global().Boxes->children();
  // Two boxes are gone, so the indices have shifted: boxes 0 to 2 were 1 to 3 before, and box 3
  // was 5. The removed item 2 was at 4. The older three move up one step for that gap, and nothing
  // moves for the box that left the bottom.
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_NEAR(boxes[0]->local_position.y, before[1] + 1.21f, 1e-4);
  EXPECT_NEAR(boxes[2]->local_position.y, before[3] + 1.21f, 1e-4);
  EXPECT_NEAR(boxes[3]->local_position.y, before[5], 1e-4) << "newer boxes keep their places";
}

TEST_F(InventoryTest, TwoRemovalsWithinHalfASecondEachTakeTheirOwnItem) {
  start_with({0, 0, 0, 0, 5, 7, 9});
  g.global().iobj_remove_conditions("", "5");
  g.seconds(0.2);
  g.global().iobj_remove_conditions("", "7");
  // The removals are due at 0.5 s and 0.7 s. This check falls at 0.6 s, between the two, and the
  // next at 0.9 s, after both. If the calls shared one pending item, the second would overwrite
  // the first.
  g.seconds(0.4);
  EXPECT_EQ(g.S().inv_arr.items(), (std::vector<int>{0, 0, 0, 0, 7, 9})) << "the first leaves after its half second";
  g.seconds(0.3);
  EXPECT_EQ(g.S().inv_arr.items(), (std::vector<int>{0, 0, 0, 0, 9})) << "then the second";
  EXPECT_EQ(removal_sounds(), 2);
  EXPECT_FALSE(g.log().contains("inventry obj remove problem"));
  g.frames();
  EXPECT_EQ(shown(), (std::vector<int>{0, 0, 0, 0, 9}));
}

TEST_F(InventoryTest, RemovingAnItemThatIsNotHeldIsAnErrorLineOnly) {
  start_with({0, 0, 0, 0});
  g.global().iobj_remove_fun(11);
  ASSERT_FALSE(g.log().lines().empty());
  EXPECT_EQ(g.log().lines().back().text, "inventry obj remove problem....11");
  EXPECT_EQ(g.log().lines().back().level, LogLevel::error);
  EXPECT_EQ(removal_sounds(), 0);
}

TEST_F(InventoryTest, MalformedListsAreContentErrorsCaughtByTheHandler) {
  start_with({0, 0, 0, 0, 5});
  // Going through `invoke_fn` makes the exception surface in the game's own handler on the next
  // frame, where it is logged. A direct call would throw into the test body.
  g.global().invoke_fn("bad", [&] { g.global().iobj_remove_conditions("obj500", "5"); }, 0);
  g.frames();
  EXPECT_TRUE(g.log().contains("content error"));
  EXPECT_TRUE(g.log().contains("obj_arr index 500 outside 0..104"));
  EXPECT_EQ(g.S().inv_arr.size(), 5);
}

TEST_F(InventoryTest, ConditionCheckCoversConsecutiveSlots) {
  g.load();
  g.S().hit_arr[10] = g.S().hit_arr[11] = true;
  Global& gl = g.global();
  // The arguments are a first slot and a count, so (10, 3) reads slots 10, 11 and 12 and needs all
  // of them true.
  EXPECT_FALSE(gl.condition_check(10, 3));
  g.S().hit_arr[12] = true;
  EXPECT_TRUE(gl.condition_check(10, 3));
  EXPECT_TRUE(gl.condition_check(11, 2));
  EXPECT_FALSE(gl.condition_check(9, 2));
  EXPECT_TRUE(gl.condition_check(50, 0));
  EXPECT_TRUE(gl.condition_check(-5, -1)) << "no slots: true without reading";
  // Slot 104 is still false here, yet the call throws: a false slot does not end the check before
  // the range error is found.
  EXPECT_THROW(gl.condition_check(104, 2), content_error);
  // Ends beyond the int range are content errors at the first slot past the array, not overflow.
  constexpr int kMax = std::numeric_limits<int>::max();
  EXPECT_THROW(gl.condition_check(10, kMax), content_error);
  EXPECT_THROW(gl.condition_check(kMax, 2), content_error);
}

TEST_F(InventoryTest, ScrollArrowsStopAtTheEndsAndLockForSixTenthsOfASecond) {
  start_with({0, 0, 0, 0, 1, 2, 3, 4});  // 8 boxes from y 2 (local) down to 2 - 8.47
  Node& column = *g.global().Boxes;
  const float start = column.local_position.y;
  g.global().down_arw_fun();
  g.global().down_arw_fun();  // locked
  g.seconds(0.55);
  // Two clicks have moved the column by one step of 1.21, not 2.42, because the second came while
  // the lock was on.
  EXPECT_NEAR(column.local_position.y, start + 1.21f, 1e-4);
  g.global().down_arw_fun();  // still locked at 0.55 s
  g.seconds(0.1);
  EXPECT_TRUE(g.S().i_box_move);
  // Ten clicks are more than eight boxes can need, and 0.7 s between them lets the 0.6 s lock run
  // out, so only the end stop can limit the movement.
  for (int i = 0; i < 10; ++i) {
    g.global().down_arw_fun();
    g.seconds(0.7);
  }
  const float lowest = g.global().Boxes->child(0)->world_position().y;
  EXPECT_GE(lowest, g.at("inventory/i_btn/ipanel_down").world_position().y) << "stops once the lowest box is in view";
  // One step is 1.21 in the column's own units and 121 in world units. The lowest box must be less
  // than a step above the arrow, which means scrolling did not stop early or run on.
  EXPECT_LT(lowest - 121, g.at("inventory/i_btn/ipanel_down").world_position().y);
  for (int i = 0; i < 10; ++i) {
    g.global().up_arw_fun();
    g.seconds(0.7);
  }
  EXPECT_LE(column.child(7)->world_position().y, g.at("inventory/i_btn/ipanel_up").world_position().y);
}

TEST_F(InventoryTest, WithOneBoxBetweenTheArrowsNeitherArrowMoves) {
  g.load();
  // The list is replaced before the inventory is shown, so the column is built with this single
  // box.
  g.S().inv_arr = TrackedIntList({5}, 4, 1);
  g.at("inventory").set_active(true);
  g.frames();
  const float y = g.global().Boxes->local_position.y;
  g.global().down_arw_fun();
  g.global().up_arw_fun();
  g.seconds(1);
  EXPECT_EQ(g.global().Boxes->local_position.y, y);
}

TEST_F(InventoryTest, WithAnEmptyColumnTheArrowsHaveNothingToScroll) {
  g.load();
  g.S().inv_arr = TrackedIntList({}, 4, 8);  // every box removed, placeholders too
  g.at("inventory").set_active(true);
  g.frames();
  ASSERT_EQ(g.global().Boxes->child_count(), 0u);
  const float y = g.global().Boxes->local_position.y;
  EXPECT_NO_THROW(g.global().down_arw_fun());
  EXPECT_NO_THROW(g.global().up_arw_fun());
  g.seconds(1);
  EXPECT_EQ(g.global().Boxes->local_position.y, y);
  // The flag is still true, so a click with nothing to scroll does not leave the arrows locked.
  EXPECT_TRUE(g.S().i_box_move);
}

TEST_F(InventoryTest, TestDisplayTexts) {
  g.load();
  Node& panel = *g.global().testing_mc;
  auto text = [&](const char* label) { return panel.require(label).get_component<TextLabel>()->text; };
  g.S().zoom = true;
  g.global().test_fun("12", true, "5", 0);
  EXPECT_TRUE(panel.active_self());
  EXPECT_TRUE(panel.require("view").active_self());
  EXPECT_EQ(text("zoom"), "Zoom-12");
  EXPECT_EQ(text("clue"), "Clue-True");
  EXPECT_EQ(text("i_remove"), "Remove-5");
  EXPECT_EQ(text("hint"), "Hint-0");
  g.S().zoom = false;
  // With zoom off the first text is empty and the view marker hidden, and a removal list of "0" is
  // shown as no text at all.
  g.global().test_fun("", false, "0", 0);
  EXPECT_EQ(text("zoom"), "");
  EXPECT_EQ(text("clue"), "Hint Showing-");
  EXPECT_EQ(text("i_remove"), "");
  EXPECT_FALSE(panel.require("view").active_self());
  g.global().testing_disable();
  EXPECT_FALSE(g.at("Title/Test_Btn").active_self());
  g.global().test_fun("3,4", false, "0", 0);
  EXPECT_FALSE(panel.active_self()) << "switched off for the rest of the run";
}

TEST(TestDisplayTest, AndroidNeverShowsThePanel) {
  GameFixture g(PlatformKind::android);
  g.load();
  // The panel is switched on by hand first, so finding it inactive afterwards shows that
  // `test_fun` turned it off.
  g.global().testing_mc->set_active(true);
  g.S().zoom = true;
  g.global().test_fun("12", true, "5", 0);
  EXPECT_FALSE(g.global().testing_mc->active_self());
}

TEST_F(InventoryTest, SoundsByNameWithTheEffectsSwitch) {
  g.load();
  RecordingAudio& audio = g.base.audio;
  Global& gl = g.global();
  gl.Play_Sound("Dooropen_snd");
  gl.Play_Sound("Dooropen_snd");
  EXPECT_EQ(audio.count("play", "sounds/door.wav"), 2) << "the same player restarts";
  EXPECT_EQ(audio.events().back().pitch, 0.9f);
  g.S().vfx_sound = false;
  gl.Play_Sound("Clk_snd");
  gl.Play_Sound("Bg_snd");
  EXPECT_EQ(audio.count("play", "sounds/click.wav"), 0);
  EXPECT_EQ(audio.count("play", "sounds/music.wav"), 1) << "the music always plays";
  EXPECT_TRUE(audio.events().back().loop);
  gl.Stop_Sound("Bg_snd");
  EXPECT_EQ(audio.count("stop", "sounds/music.wav"), 1) << "stopping ignores the switch";
  g.S().vfx_sound = true;
  // Names are matched by case, so this is not "Clk_snd". The effects switch is back on, which
  // leaves the name as the only reason for silence.
  gl.Play_Sound("CLK_snd");
  EXPECT_TRUE(g.log().contains("Sound:CLK_sndnot found!"));
  EXPECT_EQ(g.log().lines().back().level, LogLevel::warning);
}

}  // namespace
}  // namespace corv::testing
