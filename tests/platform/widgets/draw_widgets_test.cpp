// What the drawables put in the draw list: rectangles, order, colours, text, fill, mask clipping.
#include <gtest/gtest.h>

#include "platform/widgets/shapes.h"
#include "platform/widgets/sprite_mask.h"
#include "platform/widgets/sprite_renderer.h"
#include "platform/widgets/text_label.h"
#include "platform/widgets/ui_image.h"
#include "scene_fixture.h"
#include "widget_helpers.h"

namespace corv::testing {
namespace {

// Null means that the node drew nothing, which several checks rely on. The pointer leads into the
// list's own items, so it is good only as long as they are.
const DrawItem* item_of(const DrawList& list, const std::string& node_name) {
  for (const auto& it : list.items)
    if (it.node && it.node->name == node_name) return &it;
  return nullptr;
}

// Reads the node of each item without a null check, so use it only on lists whose items all come
// from nodes.
std::vector<std::string> order_of(const DrawList& list) {
  std::vector<std::string> out;
  for (const auto& it : list.items) out.push_back(it.node->name);
  return out;
}

TEST(DrawWidgets, ItemsCarryTheirRectsAndDrawBySortOrderThenTreeOrder) {
  SceneFixture f;
  Node& a = f.root().add_child("a");
  a.local_position = {100, 50, 0};
  a.color = {1, 1, 1, 0.5f};
  auto& sprite = a.add_component<SpriteRenderer>();
  // 200 x 100 pixels at 2 pixels per unit make 100 x 50 units. The pivot lies a quarter in from
  // the left and halfway up, so the rectangle starts at -0.25 * 100 = -25 and -0.5 * 50 = -25.
  sprite.sprite = make_sprite("art/box.svg", 200, 100, 2, {0.25f, 0.5f});
  sprite.color = {1, 0, 0, 1};

  Node& a1 = a.add_child("a1");
  // A child may draw apart from its parent: with order 2 it comes after "b", although its parent
  // "a" is drawn first.
  a1.sort_order = 2;
  a1.add_component<RectShape>();

  Node& b = f.root().add_child("b");
  b.sort_order = 1;
  auto& label = b.add_component<TextLabel>();
  label.text = "Hello";
  label.font = {"fonts/main.ttf"};
  label.font_size = 24;
  label.align = TextAlign::left;
  label.size = {300, 40};

  Node& c = f.root().add_child("c");
  auto& img = c.add_component<UiImage>();
  img.sprite = make_sprite("art/bar.svg", 10, 10);
  img.size = {200, 20};
  img.fill_amount = 0.25f;

  Node& empty = f.root().add_child("empty");
  empty.add_component<TextLabel>();  // no text: draws nothing
  empty.add_component<SpriteRenderer>();  // no sprite: draws nothing

  f.frames();
  const DrawList& list = f.scene->build_draw_list();
  // "a" and "c" share order 0 and keep their tree order, then come "b" with 1 and "a1" with 2. The
  // node "empty" adds no item.
  EXPECT_EQ(order_of(list), (std::vector<std::string>{"a", "c", "b", "a1"}));

  const DrawItem* s = item_of(list, "a");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->kind, DrawItem::Kind::sprite);
  EXPECT_EQ(s->image, "art/box.svg");
  EXPECT_EQ(s->local, (Rect{-25, -25, 100, 50})) << "100 x 50 units around a pivot at a quarter of the width";
  EXPECT_EQ(s->color, (Color{1, 0, 0, 0.5f})) << "tint times the node's alpha";
  // The node's position is carried by the transform, while `local` stays relative to the node.
  EXPECT_EQ(s->transform.apply({0, 0}), (Vec2{100, 50}));

  const DrawItem* t = item_of(list, "b");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->kind, DrawItem::Kind::text);
  EXPECT_EQ(t->text, "Hello");
  EXPECT_EQ(t->font, "fonts/main.ttf");
  EXPECT_EQ(t->font_size, 24);
  EXPECT_EQ(t->align, TextAlign::left);
  EXPECT_EQ(t->local, (Rect{-150, -20, 300, 40}));

  const DrawItem* i = item_of(list, "c");
  ASSERT_NE(i, nullptr);
  EXPECT_EQ(i->local, (Rect{-100, -10, 50, 20})) << "a quarter of the width from the left edge";
  EXPECT_EQ(i->source, (Rect{0, 0, 0.25f, 1})) << "the image is cut, not squashed";

  // Sprite swap, size override and mirroring about the pivot.
  sprite.sprite = make_sprite("art/other.svg", 10, 10);
  sprite.size = {40, 20};
  sprite.flip_x = true;
  // The list is rebuilt without running a frame, so changed fields must take effect in the very
  // next build.
  const DrawItem* swapped = item_of(f.scene->build_draw_list(), "a");
  ASSERT_NE(swapped, nullptr);
  EXPECT_EQ(swapped->image, "art/other.svg");
  // The pivot is back at the centre, where mirroring leaves the rectangle as it was: 40 x 20 from
  // -20, -10.
  EXPECT_EQ(swapped->local, (Rect{-20, -10, 40, 20}));
  EXPECT_TRUE(swapped->flip_x);
  sprite.sprite = make_sprite("art/other.svg", 10, 10, 1, {0, 0});
  sprite.size = {};
  // With the pivot at the left edge the unmirrored sprite would span x 0 to 10; flipped about the
  // pivot it spans -10 to 0. The cleared size brings back the image's own 10 x 10.
  EXPECT_EQ(item_of(f.scene->build_draw_list(), "a")->local, (Rect{-10, 0, 10, 10}));

  img.fill_amount = 0;
  EXPECT_EQ(item_of(f.scene->build_draw_list(), "c"), nullptr) << "an empty fill draws nothing";
  a.set_active(false);
  // Switching "a" off removes its child "a1" too, and "c" is still empty from the fill above, so
  // only "b" remains.
  EXPECT_EQ(order_of(f.scene->build_draw_list()), (std::vector<std::string>{"b"}));
}

TEST(DrawWidgets, MaskClipsItsSubtreeWithinItsSortRangeOnly) {
  SceneFixture f;
  Node& m = f.root().add_child("m");
  m.local_position = {200, 0, 0};
  m.local_scale = {2, 1, 1};
  auto& mask = m.add_component<SpriteMask>();
  mask.size = {100, 100};
  mask.offset = {10, 0};
  mask.back_sort = 0;
  mask.front_sort = 5;
  struct Case {
    const char* name;
    int sort;
    bool under_mask;
    bool clipped;
  };
  // The range leaves out its back value and includes its front value: with 0 and 5, order 5 is
  // clipped and order 0 is not. Items beyond the range or the subtree are still drawn, just
  // without a clip.
  const Case cases[] = {
      {"inside", 3, true, true},       {"at_front", 5, true, true}, {"at_back", 0, true, false},
      {"above", 6, true, false},       {"below", -2, true, false},  {"outside_subtree", 3, false, false},
  };
  for (const Case& c : cases) {
    Node& n = (c.under_mask ? m : f.root()).add_child(c.name);
    n.sort_order = c.sort;
    n.add_component<RectShape>();
  }
  // A nested mask clips to the intersection of both rectangles.
  Node& inner = m.add_child("inner_mask");
  // The outer scale of 2 applies here as well: the centre lies at 200 + 2 * 40 = 280, and the half
  // width of 50 becomes 100.
  inner.local_position = {40, 40, 0};
  auto& inner_mask = inner.add_component<SpriteMask>();
  inner_mask.size = {100, 100};
  inner_mask.back_sort = 0;
  inner_mask.front_sort = 5;
  Node& nested = inner.add_child("nested");
  nested.sort_order = 1;
  nested.add_component<RectShape>();

  f.frames();
  const DrawList& list = f.scene->build_draw_list();
  // In numbers: 10 - 50 = -40 and 10 + 50 = 60 become -80 and 120 when doubled, then 120 and 320
  // after the move, which is a width of 200.
  const Rect world{120, -50, 200, 100};  // (offset ± 50) scaled by 2 in x, moved to x 200
  EXPECT_EQ(mask.world_rect(), world);
  for (const Case& c : cases) {
    const DrawItem* it = item_of(list, c.name);
    ASSERT_NE(it, nullptr) << c.name;
    EXPECT_EQ(it->clip.has_value(), c.clipped) << c.name;
    if (c.clipped) {
      EXPECT_EQ(*it->clip, world) << c.name;
    }
  }
  const DrawItem* n = item_of(list, "nested");
  ASSERT_NE(n, nullptr);
  ASSERT_TRUE(n->clip.has_value());
  // The outer mask spans x 120..320 and y -50..50, so the overlap is x 180..320 and y -10..50, or
  // 140 x 60.
  EXPECT_EQ(*n->clip, (Rect{180, -10, 140, 60})) << "inner mask spans x 180..380, y -10..90";

  mask.set_enabled(false);
  EXPECT_FALSE(item_of(f.scene->build_draw_list(), "inside")->clip.has_value()) << "a disabled mask clips nothing";
}

}  // namespace
}  // namespace corv::testing
