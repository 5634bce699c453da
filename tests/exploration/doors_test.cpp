// Doors: the press, the clip or slide, the open look after its delay, and the open state across launches.
#include <gtest/gtest.h>

#include <fstream>

#include "core/save_stream.h"
#include "exploration/Door_script.h"
#include "platform/anim/animator.h"
#include "rooms_fixture.h"

namespace corv::testing {
namespace {

// Starts the door fixture and walks through the title page's own buttons, so the doors see the
// flags a played start leaves behind. The frames() call that ends enter() matters: components
// start on a frame, and until then a door has not set itself up, so a tap made earlier would test
// nothing useful.
struct DoorGame : RoomsGame {
  DoorGame() : RoomsGame("rooms_doors") {}
  void enter() {
    start();
    tap("Title/Play_Page/Play");
    tap("Title/inst/Start");
    frames();  // the room's components start
  }
  // Reads the component's own flag, so the node must have a BoxCollider: a missing one would be a
  // null dereference, not a false.
  bool collider_on(const std::string& path) { return at(path).get_component<BoxCollider>()->enabled(); }
};

// Must run before start(), which reads the file. The stream is a temporary, closed at the end of
// its statement, so the bytes are on disk by the time the function returns. Binary mode keeps
// line-end translation away from them.
void write_save(const RoomsGame& g, const SaveData& saved) {
  const auto bytes = write_save_stream(saved);
  std::ofstream(g.save_path(), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(DoorTest, ADoorWithAClipOpensOnceAndShowsItsOpenLookAfterItsDelay) {
  DoorGame g;
  g.enter();
  // Counted after entering, since the way into the room may write saves of its own; the check
  // below is on the difference.
  const int saves = g.counting.writes;
  g.tap("Bg1/door7");
  EXPECT_TRUE(g.S().door_arr[7]) << "the number comes from the name";
  EXPECT_TRUE(g.S().seen_arr[9]);
  EXPECT_EQ(g.counting.writes, saves + 1);
  EXPECT_EQ(g.plays("sounds/door.wav"), 1);
  // The two log texts tell the ways of opening apart: this door logs the first and not the second,
  // while the sliding door of the next test logs the second.
  EXPECT_TRUE(g.log().contains("comee000"));
  EXPECT_FALSE(g.log().contains("comee1111"));
  EXPECT_FALSE(g.collider_on("Bg1/door7"));
  EXPECT_TRUE(g.at("Bg1/door7/panel").get_component<Animator>()->is_playing());
  EXPECT_TRUE(g.at("Bg1/door7/panel").active_self()) << "the closed look stays during the clip";
  // The two waits bracket the delay: at 0.45 s the open look is still hidden, at 0.45 + 0.1 = 0.55
  // s it has replaced the closed one. A changed delay in the fixture needs both numbers moved.
  g.seconds(0.45);
  EXPECT_FALSE(g.at("Bg1/door7/object").active_self());
  g.seconds(0.1);
  EXPECT_FALSE(g.at("Bg1/door7/panel").active_self());
  EXPECT_TRUE(g.at("Bg1/door7/object").active_self());
  EXPECT_FALSE(g.at("Bg1/hint_a").active_self());
  EXPECT_TRUE(g.at("Bg1/hint_b").active_self());
  g.tap("Bg1/door7");  // the collider is off: nothing there now
  EXPECT_EQ(g.plays("sounds/door.wav"), 1);
}

TEST(DoorTest, ASlidingDoorWithoutColliderGetsOneAndSlides) {
  DoorGame g;
  g.enter();
  // An assertion that ends the test, because the tap below can reach the door only through this
  // collider.
  ASSERT_NE(g.at("Bg1/lid_3").get_component<BoxCollider>(), nullptr);
  g.tap("Bg1/lid_3");
  EXPECT_TRUE(g.S().door_arr[3]);
  EXPECT_TRUE(g.log().contains("comee1111"));
  g.seconds(0.4);
  // Compared exactly, so the slide has to finish on its target position and not merely close to
  // it.
  EXPECT_EQ(g.at("Bg1/lid_3/slide").local_position, (Vec3{120, 40, 0}));
  EXPECT_TRUE(g.at("Bg1/lid_3/object").active_self()) << "Animation_Time 0: at once";
}

TEST(DoorTest, ADoorInAZoomViewReactsOnlyWhileAViewIsOpenAndDoorsIgnoreTheMenu) {
  DoorGame g;
  g.enter();
  g.tap("Bg1/drwr12");
  EXPECT_FALSE(g.S().door_arr[12]);
  // The first tap left slot 12 false with no view open. Now zoom is the one flag in the door's
  // favour, while the menu and the input gate are both set against it, so an opening can be owed
  // to zoom alone.
  g.S().zoom = true;
  g.S().menu_open = true;
  g.S().mouse_enabled = false;
  g.tap("Bg1/drwr12");
  EXPECT_TRUE(g.S().door_arr[12]) << "doors test neither the menu nor the input gate";
}

TEST(DoorTest, ADoorThatUsesUpAnItemTakesItFromTheBarAndAPressOnAnOpenDoorTriesAgain) {
  DoorGame g;
  // Loaded by hand instead of through start(), so that item 2 is in the list before the frames and
  // title buttons that lead into the room. The counting file service therefore has to be put in by
  // hand too.
  g.load(false);
  g.scene().services().files = &g.counting;
  g.S().inv_arr.add(2);
  g.frames(2);
  g.tap("Title/Play_Page/Play");
  g.tap("Title/inst/Start");
  g.frames();
  g.tap("Bg1/door1");
  // The name ends in 1, yet slot 5 is the one that opens.
  EXPECT_TRUE(g.S().door_arr[5]) << "door_val is used when set";
  EXPECT_EQ(g.S().inv_arr.index_of(2), -1);
  // A press that still reaches the open door (its collider is off; a direct call here).
  g.at("Bg1/door1").get_component<Door_script>()->on_pointer_down({});
  // Item 2 left the list with the first press, so the repeated removal finds nothing and logs
  // this. It shows that the handler does not stop early for a door already open.
  EXPECT_TRUE(g.log().contains("inventry obj remove problem....2"));
}

TEST(DoorTest, OpenedDoorsStartOpenOnTheNextLaunch) {
  DoorGame g;
  SaveData saved = SaveData::fresh();
  // Doors 3, 4 and 7 cover the three kinds: a separate sliding part, a door that is itself the
  // sliding part, and a clip. Door 12 stays closed for contrast.
  saved.door_arr[3] = saved.door_arr[4] = saved.door_arr[7] = true;
  saved.resume = true;
  write_save(g, saved);
  g.start();
  g.tap("Title/Play_Page/Resume");
  g.frames();
  EXPECT_FALSE(g.collider_on("Bg1/door7"));
  EXPECT_FALSE(g.at("Bg1/door7/panel").active_self());
  EXPECT_TRUE(g.at("Bg1/door7/object").active_self());
  EXPECT_TRUE(g.at("Bg1/hint_b").active_self());
  // No seconds() call has passed since Resume, so the slide is already at its end position: an
  // opened door is placed there and not played again. The zero count of door sounds below confirms
  // it.
  EXPECT_EQ(g.at("Bg1/lid_3/slide").local_position, (Vec3{120, 40, 0}));
  EXPECT_TRUE(g.at("Bg1/lid_3/object").active_self());
  EXPECT_EQ(g.at("Bg1/flap4").local_position, (Vec3{-300, -260, 0})) << "a door that slid itself";
  EXPECT_TRUE(g.at("Bg1/drwr12").get_component<BoxCollider>()->enabled()) << "door 12 was not opened";
  EXPECT_EQ(g.plays("sounds/door.wav"), 0);
}

TEST(DoorTest, ADoorWithoutANumberInItsNameIsOneErrorAndTheGameGoesOn) {
  DoorGame g;
  g.enter();
  Node& bad = add_box(g.at("Bg1"), "doorX", {0, -250}, {40, 40});
  bad.add_component<Door_script>();
  // Taken before the frame on which the new component starts, so that the start-up error falls
  // inside the count.
  const int errors = g.errors();
  g.frames();
  EXPECT_EQ(g.errors(), errors + 1);
  EXPECT_TRUE(g.log().contains("Door_script on \"Bg1/doorX\""));
  g.tap("Bg1/door7");
  EXPECT_TRUE(g.S().door_arr[7]);
}

TEST(DoorCheckTest, NumbersClipsAndListsAreChecked) {
  DoorGame g;
  g.load(false);
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(run_room_checks(g.scene()).empty()) << run_room_checks(g.scene()).front().format();
  add_box(g.at("Bg1"), "doorX", {0, 0}, {10, 10}).add_component<Door_script>();
  g.at("Bg1/door1").get_component<Door_script>()->door_val = 105;
  // Empties the clip list but leaves the Animator in place, so the problem reported is the missing
  // clip and not a missing component.
  g.at("Bg1/door7/panel").get_component<Animator>()->clips.clear();
  g.at("Bg1/door7").get_component<Door_script>()->show_arr.push_back(nullptr);
  std::vector<std::string> lines;
  for (const auto& p : run_room_checks(g.scene())) lines.push_back(p.format());
  const std::vector<std::string> expected = {
      "scene.json: Bg1/door7/panel: Animation: the door's opening clip is missing",
      "scene.json: Bg1/door7: Door_script.show_arr: an entry refers to no object",
      "scene.json: Bg1/door1: Door_script.door_val: index 105 outside 0..104",
      "scene.json: Bg1/doorX: name: \"doorX\" must end in a decimal number after its first 4 characters"};
  // Whole lists are compared, so the order counts as well: both faults of door7 come first
  // although they were made last, and the added doorX comes at the end. The index 105 is the first
  // one past the range.
  EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace corv::testing
