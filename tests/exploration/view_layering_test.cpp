// What is drawn over what in the built-in game: sparks of a reveal do not float over the close-up
// that opens next, the open menu is drawn (and tapped) above the room arrows, and the selected tile
// of the study's tile board stands out from the others.
#include <gtest/gtest.h>

#include "../puzzles/puzzle_fixture.h"
#include "core/Custom_Script.h"
#include "platform/anim/particle_effect.h"
#include "platform/scene/scene.h"

namespace corv::testing {
namespace {

bool under(const Node* n, const Node& top) {
  for (; n; n = n->parent())
    if (n == &top) return true;
  return false;
}

struct ViewLayering : ::testing::Test {
  PuzzleFixture g{"../../scene"};
  void SetUp() override {
    g.start();
    g.tap(g.at("Title/Play_Page/Play"));
    g.frames();
    g.tap(g.at("Title/inst/Start"));
    g.frames();
  }
  // The draw-list index of the first item drawn by `n` or its descendants (-1: none).
  int drawn_at(const Node& n) {
    const DrawList& list = g.scene().build_draw_list();
    for (std::size_t i = 0; i < list.items.size(); ++i)
      if (under(list.items[i].node, n)) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(ViewLayering, ACloseUpOpenedWhileRevealSparksFlyShowsNoneOfThem) {
  Node& trigger = g.at("Bg1/zoom18");
  g.global().open_eff_fun(&trigger);
  g.frames(3);
  const ParticleEffect& sparks = *g.global().Custom_Script->open_eff;
  ASSERT_GE(drawn_at(sparks.node()), 0) << "the sparks fly in the room";
  g.tap(trigger);
  g.frames();
  ASSERT_TRUE(g.view(18).active_in_hierarchy());
  EXPECT_EQ(drawn_at(sparks.node()), -1) << "no spark is drawn over the view";
  g.close();
  g.global().open_eff_fun(&trigger);
  g.frames(3);
  EXPECT_GE(drawn_at(sparks.node()), 0) << "the effect plays again later";
}

TEST_F(ViewLayering, TheOpenMenuIsDrawnAndTappedAboveTheRoomArrow) {
  Node& arrow = g.at("inventory/right_arw");
  ASSERT_TRUE(arrow.active_in_hierarchy());
  Node& panel = g.at("Menu/panel");
  g.tap(g.at("Menu/setting_btn"));
  g.seconds(0.4);
  ASSERT_TRUE(g.S().menu_open);
  ASSERT_GE(drawn_at(arrow), 0);
  EXPECT_GT(drawn_at(panel), drawn_at(arrow)) << "the panel covers the arrow";
  const int room = g.S().current_bg;
  g.tap(arrow);
  g.seconds(0.5);
  EXPECT_EQ(g.S().current_bg, room) << "a tap on the panel over the arrow does not turn the room";
  g.tap(g.at("Menu/setting_btn"));
  g.seconds(0.4);
  ASSERT_FALSE(g.S().menu_open);
  g.tap(arrow);
  g.seconds(0.5);
  EXPECT_NE(g.S().current_bg, room) << "with the menu closed the arrow turns the room";
}

TEST_F(ViewLayering, TheSelectedTileIsLitUntilItIsSwappedOrTheViewCloses) {
  g.open(18);
  Node& board = g.view(18).require("board");
  Node& nine = board.require("b5");
  const Color plain = board.require("b1").color;
  g.tap(nine);
  g.frames();
  EXPECT_NE(nine.color, plain) << "the selected tile is lit";
  g.tap(board.require("b9"));
  g.seconds(0.5);
  EXPECT_EQ(nine.color, plain) << "swapped, it is let go";
  g.tap(board.require("b1"));
  g.frames();
  EXPECT_NE(board.require("b1").color, plain);
  g.close();
  EXPECT_EQ(board.require("b1").color, plain) << "closing the view lets it go";
}

}  // namespace
}  // namespace corv::testing
