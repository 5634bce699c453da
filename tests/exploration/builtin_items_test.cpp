// The built-in game's study: its close-ups, the chain of items from the gem to the note, and the note's
// inner view, played on the game's own content.
#include <gtest/gtest.h>

#include "items_fixture.h"

namespace corv::testing {
namespace {

struct BuiltinStudyTest : ::testing::Test {
  ItemsGame t{PlatformKind::desktop, "../../scene"};
  // What the close control does (a click control of the rooms).
  void close_view(int n) {
    t.S().zoom = false;
    for (const char* shown : {"Menu", "Bg1"}) t.g.at(shown).set_active(true);
    for (const std::string& hidden :
         std::vector<std::string>{"Zoom/bg", "Zoom/zoom_close", "Zoom/zoom" + std::to_string(n)})
      t.g.at(hidden).set_active(false);
    t.g.frames();
  }
  void take(const std::string& path) {
    t.tap(path);
    t.g.seconds(1.1);
  }
};

TEST_F(BuiltinStudyTest, FromTheGemToTheNote) {
  t.start();
  t.tap("Bg1/zoom31");  // the drawer: the sketch of the red-eyed crow
  EXPECT_TRUE(t.active("Zoom/zoom31"));
  EXPECT_TRUE(t.S().seen_arr[31]);
  close_view(31);
  t.tap("Bg1/zoom30");  // the shelf: the gem
  t.g.frames();
  take("Zoom/zoom30/obj8");
  close_view(30);
  t.drop(8, "Bg1/board8");
  EXPECT_TRUE(t.S().hit_arr[8]);
  t.g.seconds(0.4);
  ASSERT_TRUE(t.active("Bg1/obj3")) << "the lit eye shows the screwdriver";
  t.g.frames();
  take("Bg1/obj3");
  t.drop(3, "Bg1/board3");
  t.g.seconds(0.4);
  ASSERT_TRUE(t.active("Bg1/zoom42")) << "the plate comes off: the box of three places";
  t.tap("Bg1/zoom42");  // the lid: the moon at the top, the crow below right
  for (const char* tile : {"b3", "b2"}) {
    t.tap(std::string("Zoom/zoom42/board/") + tile);
    t.g.seconds(0.6);
  }
  EXPECT_TRUE(t.S().code_arr[42]);
  t.g.seconds(0.5);
  ASSERT_TRUE(t.active("Bg1/obj1")) << "the box gives up the cog";
  take("Bg1/obj1");
  t.drop(1, "Bg1/board1");
  t.g.seconds(0.6);
  ASSERT_TRUE(t.active("Bg1/obj7")) << "the box opens on the note";
  t.g.frames();
  take("Bg1/obj7");
  EXPECT_EQ(t.bar(), (std::vector<int>{0, 0, 0, 0, 7}));
  t.g.base.tap_at(t.where(t.picture(7)));
  EXPECT_TRUE(t.active("Zoom/inner1"));
  EXPECT_TRUE(t.S().seen_arr[11]) << "the note is the clue of the bird cabinet";

  t.start();  // a restart shows every place as it was left
  EXPECT_EQ(t.bar(), (std::vector<int>{0, 0, 0, 0, 7}));
  EXPECT_TRUE(t.g.at("Bg1/board8/object").active_self());
  EXPECT_TRUE(t.g.at("Bg1/board3/object").active_self());
  EXPECT_TRUE(t.active("Bg1/zoom42")) << "the opened box stays in its niche";
  t.g.frames();
  EXPECT_TRUE(t.g.at("Bg1/zoom42/object").active_self());
  EXPECT_FALSE(t.g.at("Bg1/zoom42/panel").active_self());
  EXPECT_EQ(t.g.root().find("Bg1/obj3"), nullptr);
  EXPECT_EQ(t.g.root().find("Bg1/obj7"), nullptr);
}

}  // namespace
}  // namespace corv::testing
