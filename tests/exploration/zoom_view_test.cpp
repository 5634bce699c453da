// Zoom triggers: opening, clues, end conditions, the success reveal, the final view, inner views.
#include <gtest/gtest.h>

#include <filesystem>

#include "exploration/Container_Zoom.h"
#include "exploration/Zoom_Touch.h"
#include "items_fixture.h"

namespace corv::testing {
namespace {

// Opens zoom views by tapping triggers under Bg1, then checks what is shown, what is saved and how
// a solved view is put away. Solving a puzzle is imitated by setting entries of the save state
// directly and calling reveal(), after which the tests advance time to see the delayed steps. Most
// tests need start() first, and those that open a second view undo the first by hand. The last
// tests call open_inner_view directly with an item's picture and number.
struct ZoomTest : ::testing::Test {
  ItemsGame t;
  Zoom_Touch& trigger(const std::string& name) { return *t.g.at("Bg1/" + name).get_component<Zoom_Touch>(); }
  void reveal() { trigger("zoom3").hide_show_fun(); }  // what a solved puzzle calls on Global.Zoom_Touch
};

TEST_F(ZoomTest, ReleaseOpensTheViewOfTheTriggersNumberAndMarksItsClues) {
  t.start();
  t.tap("Bg1/zoom3");
  EXPECT_TRUE(t.S().zoom);
  EXPECT_EQ(t.S().current_zoom, 3);
  EXPECT_TRUE(t.active("Zoom/zoom3"));
  EXPECT_TRUE(t.active("Zoom/bg"));
  EXPECT_TRUE(t.active("Zoom/zoom_close"));
  for (const char* hidden : {"Bg1", "Menu", "inventory/left_arw", "inventory/right_arw"})
    EXPECT_FALSE(t.active(hidden)) << hidden;
  EXPECT_TRUE(t.S().seen_arr[3] && t.S().seen_arr[8]);
  EXPECT_TRUE(t.log_has("zoom_num3"));
  EXPECT_EQ(t.g.at("Zoom/bg").local_scale.x, 100) << "ss_scale x 100 off Android";
  // Read back from the file rather than from memory, which proves that the save was written after
  // the clues were marked.
  SaveData saved = *read_save_stream(*t.g.files.read("Corvanth.txt")).data;
  EXPECT_TRUE(saved.seen_arr[8]) << "the clues are saved";
}

TEST_F(ZoomTest, AReleaseWhileInputIsOffSavesAndDoesNothingElse) {
  t.start();
  // Removes any save left by start-up, so the file found below can only have been written by this
  // release.
  std::filesystem::remove(t.save_path());
  t.S().mouse_enabled = false;
  t.tap("Bg1/zoom3");
  EXPECT_TRUE(std::filesystem::exists(t.save_path()));
  EXPECT_FALSE(t.S().zoom);
  EXPECT_FALSE(t.S().seen_arr[3]);
  EXPECT_TRUE(t.active("Bg1"));
}

TEST_F(ZoomTest, EndConditionsRetireTheTriggerOnlyWhenEveryEntryHolds) {
  t.start();
  t.S().obj_arr[4] = true;  // code9 still false: the view opens
  t.tap("Bg1/zoom7");
  EXPECT_TRUE(t.S().zoom);
  EXPECT_FALSE(trigger("zoom7").solved_zoom);
  // Closes the first view by hand: opening it set zoom and hid Bg1, and the trigger must be
  // visible again for the second tap to reach it.
  t.S().zoom = false;
  t.g.at("Bg1").set_active(true);
  t.S().code_arr[9] = true;
  t.tap("Bg1/zoom7");
  EXPECT_FALSE(t.S().zoom) << "the release that finds them true does not open the view";
  EXPECT_TRUE(trigger("zoom7").solved_zoom);
  EXPECT_TRUE(t.log_has("disabledd"));
  EXPECT_FALSE(t.g.at("Bg1/zoom7").get_component<BoxCollider>()->enabled());
}

TEST_F(ZoomTest, TheRevealClosesTheViewAndSwapsPanelForObjectAfterItsDelay) {
  t.start();
  t.tap("Bg1/zoom3");
  // The puzzle's entry is set before the reveal, as it would be once solved.
  t.S().code_arr[3] = true;
  reveal();
  EXPECT_TRUE(t.active("Bg1"));
  EXPECT_TRUE(t.active("Menu"));
  EXPECT_FALSE(t.active("Zoom/zoom3"));
  EXPECT_FALSE(t.active("Zoom/bg"));
  EXPECT_FALSE(t.g.at("Bg1/zoom3/panel").active_self()) << "a panel without a clip is hidden at once";
  EXPECT_FALSE(t.g.at("Bg1/zoom3").get_component<BoxCollider>()->enabled());
  EXPECT_FALSE(t.g.at("Bg1/zoom3/object").active_self());
  // The object is still hidden right after the reveal; by 0.5 s it is shown and the lock is gone.
  t.g.seconds(0.5);
  EXPECT_TRUE(t.g.at("Bg1/zoom3/object").active_self());
  EXPECT_FALSE(t.g.at("Bg1/zoom3/lock").active_self()) << "hide_arr";
}

TEST_F(ZoomTest, ASolvedTriggerShowsItsOpenedLookAfterARestart) {
  t.start();
  t.S().code_arr[3] = true;
  t.g.global().SaveGame();
  // Starts again from the saved file, so code_arr[3] being true below shows that the opened look
  // comes from saved progress.
  t.start();
  EXPECT_TRUE(t.S().code_arr[3]);
  EXPECT_FALSE(t.g.at("Bg1/zoom3/panel").active_self());
  EXPECT_TRUE(t.g.at("Bg1/zoom3/object").active_self());
  EXPECT_FALSE(t.g.at("Bg1/zoom3/lock").active_self());
  EXPECT_FALSE(t.g.at("Bg1/zoom3").get_component<BoxCollider>()->enabled());
  t.tap("Bg1/zoom3");
  EXPECT_FALSE(t.S().zoom);
}

TEST_F(ZoomTest, TheFinalViewEndsOnTheCompletionPageWithInputHeldOff) {
  t.start();
  t.tap("Bg1/zoom9");
  t.S().code_arr[9] = true;
  // Calls the method on zoom3's component although zoom9 is open, yet zoom9's ending follows: the
  // reveal goes by the current view, not by the component it is called on.
  reveal();
  t.S().mouse_enabled = true;  // the puzzle's opening step turns input back on
  t.g.frames();
  EXPECT_FALSE(t.S().mouse_enabled) << "held off from the final reveal";
  // Brackets the completion page's delay: absent at 2.9 s, present at 2.9 + 0.2 = 3.1 s. The later
  // waits reach about 4.1 s, with the page at rest and input still off, and 5.2 s, when
  // GameComplete has replaced it.
  t.g.seconds(2.9);
  EXPECT_FALSE(t.active("complete"));
  t.g.seconds(0.2);
  EXPECT_TRUE(t.active("complete"));
  EXPECT_TRUE(t.g.at("Bg1/zoom9/char").active_self());
  t.g.seconds(1);
  EXPECT_FLOAT_EQ(t.g.at("Bg1/zoom9/char").local_scale.x, 1.5f);
  EXPECT_FLOAT_EQ(t.g.at("complete").local_scale.x, 100);
  EXPECT_NEAR(t.g.at("complete").local_position.y, 40, 1e-3) << "back home";
  EXPECT_FALSE(t.S().mouse_enabled);
  t.g.seconds(1.1);
  EXPECT_TRUE(t.active("GameComplete"));
  EXPECT_FALSE(t.active("AndroidComplete"));
  for (const char* gone : {"Box", "complete", "inventory", "Bg1"}) EXPECT_FALSE(t.g.at(gone).active_self()) << gone;
  EXPECT_TRUE(t.S().mouse_enabled);
  EXPECT_GE(t.g.base.audio.count("play", "sounds/door.wav"), 1) << "Gameover_snd";
}

TEST(ZoomAndroidTest, TheBackdropFactorIsComputedOnceAtTheFirstOpening) {
  ItemsGame t(PlatformKind::android);
  t.start();
  // Set before the first opening, since the backdrop's scale is this value times the factor: 0.5 x
  // 100 = 50.
  t.S().ss_scale = 0.5f;
  t.tap("Bg1/zoom3");
  const Vec3 first = t.g.at("Zoom/bg").local_scale;
  EXPECT_FLOAT_EQ(first.x, 0.5f * 100);  // 1 x 100 / (0.01 x 100) = 100
  EXPECT_FLOAT_EQ(first.y, 50);
  EXPECT_TRUE(t.log_has("....1...100....0.5"));
  // Puts the scene back by hand but leaves the backdrop at scale 50, so the second opening would
  // show any recomputed factor.
  t.g.at("Zoom/zoom_close").set_active(false);
  t.S().zoom = false;
  t.g.at("Bg1").set_active(true);
  t.tap("Bg1/zoom7");
  EXPECT_FLOAT_EQ(t.g.at("Zoom/bg").local_scale.x, 50) << "the factor is kept, not recomputed from the new scale";
}

TEST_F(ZoomTest, ATriggerWhoseNameHasNoNumberStopsWithAnErrorNamingIt) {
  t.g.load(false);
  // Renamed after loading but before the first frame, so the trigger already has the bad name when
  // it starts.
  t.g.at("Bg1/zoom7").name = "zoomX";
  t.g.frames();
  // The title page is not played through here, so the nodes are switched on by hand to let the
  // triggers start in the next frame.
  for (const char* path : {"Bg1", "inventory", "inventory/Boxes"}) t.g.at(path).set_active(true);
  t.g.frames();
  EXPECT_TRUE(t.log_has("content error in Zoom_Touch on \"Bg1/zoomX\" start"));
  EXPECT_TRUE(t.active("Bg1/zoom3")) << "the other triggers carry on";
}

TEST_F(ZoomTest, AnInnerViewOpensFromItsListedItemAndMarksItsClues) {
  t.start({12});
  Node& picture = t.g.global().Boxes->child_at(4).child_at(12);
  ASSERT_TRUE(open_inner_view(t.g.global(), picture, 12));
  EXPECT_TRUE(t.S().inner_open);
  // Item 12 opens inner view 2: the view's number is separate from the item's.
  EXPECT_EQ(t.S().current_inner_num, 2);
  EXPECT_EQ(t.S().current_inner_box, &picture);
  EXPECT_FALSE(picture.active_self());
  EXPECT_TRUE(t.S().seen_arr[5] && t.S().seen_arr[60]);
  EXPECT_TRUE(t.active("Zoom/inner2") && t.active("Zoom/ibg") && t.active("Zoom/zoom_close"));
  EXPECT_FALSE(t.active("Bg1"));
  EXPECT_TRUE(t.log_has("current...inner...12...drag_val...12"));
  EXPECT_FALSE(open_inner_view(t.g.global(), picture, 12)) << "one inner view at a time";
  // With the flag cleared, the refusal below can only be due to item 5 not being listed.
  t.S().inner_open = false;
  EXPECT_FALSE(open_inner_view(t.g.global(), picture, 5)) << "an item that is not listed";
}

TEST_F(ZoomTest, AnInnerViewOverAZoomViewHidesThatView) {
  t.start({12});
  t.tap("Bg1/zoom3");
  ASSERT_TRUE(open_inner_view(t.g.global(), t.g.global().Boxes->child_at(4).child_at(12), 12));
  EXPECT_FALSE(t.active("Zoom/zoom3"));
  // Only the view's node is hidden; the zoom flag stays set underneath the inner view.
  EXPECT_TRUE(t.S().zoom) << "the zoom view comes back when the inner view closes";
}

}  // namespace
}  // namespace corv::testing
