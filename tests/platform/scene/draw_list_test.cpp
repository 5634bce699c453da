// The draw list: sort order first, then tree order; transforms and inherited tint filled in.
#include <gtest/gtest.h>

#include "platform/widgets/shapes.h"
#include "platform/widgets/text_label.h"
#include "scene_fixture.h"

namespace corv::testing {
namespace {

TEST(DrawListTest, OrdersBySortOrderThenTreeOrder) {
  SceneFixture f;
  struct Spec { const char* name; const char* parent; int sort; };
  // Enough distinct sort orders to take both the counting and the sorting path.
  for (const int extra : {0, 20}) {
    SCOPED_TRACE(extra);
    f.reset();
    // Tree order is a, a1, b, b1, c. Sorted, b (-1) comes first, then a1 and c (both 0), then a
    // and b1 (both 2). A child's order is not added to its parent's, so a1 is drawn before a.
    // Parents stand before their children because require() looks them up.
    const Spec specs[] = {{"a", nullptr, 2}, {"a1", "a", 0}, {"b", nullptr, -1}, {"b1", "b", 2}, {"c", nullptr, 0}};
    for (const Spec& s : specs) {
      Node& parent = s.parent ? f.root().require(s.parent) : f.root();
      Node& n = parent.add_child(s.name);
      n.sort_order = s.sort;
      n.local_position = {10, 0, 0};
      n.add_component<RectShape>();
    }
    for (int i = 0; i < extra; ++i) {
      Node& n = f.root().add_child("x" + std::to_string(i));
      // 7 and 20 have no common factor, so the 20 nodes get each order from 100 to 119 once, but
      // not in sequence: 100, 107, 114, 101. All lie above 2, which keeps the five named nodes in
      // front.
      n.sort_order = 100 + (i * 7) % 20;
      n.add_component<RectShape>();
    }
    Node& hidden = f.root().add_child("hidden");
    hidden.add_component<RectShape>();
    hidden.set_active(false);
    f.root().require("a").color.a = 0.5f;
    f.frames();
    const DrawList& list = f.scene->build_draw_list();
    // The hidden node must add no item, and the indexing below needs at least five.
    ASSERT_EQ(list.items.size(), 5u + static_cast<std::size_t>(extra));
    const char* expected[] = {"b", "a1", "c", "a", "b1"};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(list.items[i].node->name, expected[i]) << i;
    for (std::size_t i = 1; i < list.items.size(); ++i) {
      const DrawItem& p = list.items[i - 1];
      const DrawItem& q = list.items[i];
      EXPECT_TRUE(p.sort_order < q.sort_order || (p.sort_order == q.sort_order && p.tree_index < q.tree_index)) << i;
    }
    // 10 of its own and 10 from its parent a.
    EXPECT_FLOAT_EQ(list.items[1].transform.tx, 20) << "a1 is drawn at its world position";
    EXPECT_FLOAT_EQ(list.items[3].color.a, 0.5f);
  }
}

TEST(DrawListTest, ANextFrameDrawsOnlyWhatItEmits) {
  SceneFixture f;
  Node& box = f.root().add_child("box");
  box.add_component<RectShape>();
  Node& label_node = f.root().add_child("label");
  TextLabel& label = label_node.add_component<TextLabel>();
  label.text = "a first text, long enough to be allocated";
  f.frames();
  ASSERT_EQ(f.scene->build_draw_list().items.size(), 2u);
  // From here one node is visible at a time, so the label and later the box each take the first
  // place in the list.
  box.set_active(false);
  // Shorter than the first text, of which nothing may remain.
  label.text = "later";
  f.frames();
  const DrawList& list = f.scene->build_draw_list();
  ASSERT_EQ(list.items.size(), 1u);
  EXPECT_EQ(list.items[0].node, &label_node);
  EXPECT_EQ(list.items[0].kind, DrawItem::Kind::text);
  EXPECT_EQ(list.items[0].text, "later");
  box.set_active(true);
  label_node.set_active(false);
  f.frames();
  const DrawList& again = f.scene->build_draw_list();
  ASSERT_EQ(again.items.size(), 1u);
  EXPECT_EQ(again.items[0].node, &box);
  EXPECT_EQ(again.items[0].kind, DrawItem::Kind::rect);
  EXPECT_EQ(again.items[0].text, "") << "the item that held the text is a rectangle now";
  // A rectangle has no font size, so a value left from the label would show here.
  EXPECT_EQ(again.items[0].font_size, 0);
}

}  // namespace
}  // namespace corv::testing
