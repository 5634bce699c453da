// The inventory bar: building, adding and removing boxes, the touch window.
#include <gtest/gtest.h>

#include "items_fixture.h"

namespace corv::testing {
namespace {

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
