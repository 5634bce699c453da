// The draw items of a frame: cleared items are written again by the next frame, as if new.
#include <gtest/gtest.h>

#include <string>

#include "platform/services/draw_list.h"

namespace corv {
namespace {

// An item with every member away from its default value.
DrawItem unusual(const Node* node) {
  // A member left at its default here would hide a missing reset, since expect_default could not
  // tell the two apart. A new member of DrawItem needs a line here and one there.
  DrawItem item;
  item.kind = DrawItem::Kind::text;
  item.flip_x = item.flip_y = true;
  item.align = TextAlign::right;
  item.sort_order = 7;
  item.tree_index = 9;
  item.node = node;
  item.transform = {2, 3, 4, 5, 6, 7};
  item.local = {1, 2, 3, 4};
  item.color = {0.1f, 0.2f, 0.3f, 0.4f};
  item.image = "art/box.svg";
  item.source = {0.5f, 0.5f, 0.25f, 0.25f};
  item.font = "fonts/serif.ttf";
  item.font_size = 31;
  item.text = "a text longer than a short string";
  item.clip = Rect{5, 6, 7, 8};
  return item;
}

// Compares with a newly made item and not with written-out values, so a changed default needs no
// change here.
void expect_default(const DrawItem& item) {
  const DrawItem fresh;
  EXPECT_EQ(item.kind, fresh.kind);
  EXPECT_EQ(item.flip_x, fresh.flip_x);
  EXPECT_EQ(item.flip_y, fresh.flip_y);
  EXPECT_EQ(item.align, fresh.align);
  EXPECT_EQ(item.sort_order, fresh.sort_order);
  EXPECT_EQ(item.tree_index, fresh.tree_index);
  EXPECT_EQ(item.node, fresh.node);
  const Affine2 t = item.transform, u = fresh.transform;
  EXPECT_TRUE(t.a == u.a && t.b == u.b && t.c == u.c && t.d == u.d && t.tx == u.tx && t.ty == u.ty);
  EXPECT_TRUE(item.local.x == fresh.local.x && item.local.y == fresh.local.y && item.local.w == fresh.local.w &&
              item.local.h == fresh.local.h);
  EXPECT_EQ(item.color, fresh.color);
  EXPECT_EQ(item.image, fresh.image);
  EXPECT_TRUE(item.source.x == fresh.source.x && item.source.y == fresh.source.y && item.source.w == fresh.source.w &&
              item.source.h == fresh.source.h);
  EXPECT_EQ(item.font, fresh.font);
  EXPECT_EQ(item.font_size, fresh.font_size);
  EXPECT_EQ(item.text, fresh.text);
  EXPECT_EQ(item.clip.has_value(), fresh.clip.has_value());
}

TEST(DrawItemsTest, AnItemWrittenAgainStartsFromTheDefaults) {
  int anchor = 0;
  const Node* node = reinterpret_cast<const Node*>(&anchor);  // any address: the item only keeps it
  DrawItems items;
  items.push_back(unusual(node));
  // Two items, so that both positions hold old values: the first is then taken again by
  // emplace_back and the second by push_back, which must each leave nothing of them behind.
  items.push_back(unusual(node));
  ASSERT_EQ(items.size(), 2u);
  items.clear();
  EXPECT_TRUE(items.empty());
  EXPECT_EQ(items.begin(), items.end());
  expect_default(items.emplace_back());
  EXPECT_EQ(items.size(), 1u);
  DrawItem alone;
  // The check on items[1] passes only because rect is also the default kind; the copy must
  // overwrite every other member of the old item.
  alone.kind = DrawItem::Kind::rect;
  items.push_back(alone);
  expect_default(items[1]);
  EXPECT_EQ(&items.back(), &items[1]);
}

TEST(DrawItemsTest, ATextIsWrittenIntoTheCapacityItHadLastFrame) {
  DrawItems items;
  items.emplace_back().text = std::string(200, 'x');
  // Taken before the clear, to compare with the address after the item is used again. The reset
  // has to empty the string without giving up its storage: 200 characters were held, and the next
  // text is far shorter, so it fits.
  const char* storage = items[0].text.data();
  items.clear();
  DrawItem& again = items.emplace_back();
  again.text = "a different text, still longer than a short string";
  EXPECT_EQ(again.text, "a different text, still longer than a short string");
  EXPECT_EQ(again.text.data(), storage) << "no new allocation for a text that fits";
}

TEST(DrawItemsTest, ACopyHoldsTheLiveItemsOnly) {
  DrawList list;
  // Five items are written and cleared, then two are written, which leaves old items behind the
  // two live ones. They must not count in a copy or in the fingerprint.
  for (int i = 0; i < 5; ++i) list.items.emplace_back().font_size = static_cast<float>(i);
  list.items.clear();
  list.items.emplace_back().text = "one";
  list.items.emplace_back().text = "two";
  DrawList copy;
  // The target starts with more items than the source, four against two, so the assignment has to
  // lower its count as well as replace the texts.
  for (int i = 0; i < 4; ++i) copy.items.emplace_back().text = "stale";
  copy = list;
  ASSERT_EQ(copy.items.size(), 2u);
  EXPECT_EQ(copy.items[0].text, "one");
  EXPECT_EQ(copy.items[1].text, "two");
  EXPECT_EQ(draw_list_fingerprint(copy), draw_list_fingerprint(list));
  DrawList fresh;
  fresh.items.emplace_back().text = "one";
  fresh.items.emplace_back().text = "two";
  EXPECT_EQ(draw_list_fingerprint(list), draw_list_fingerprint(fresh)) << "kept items beyond the count are not drawn";
  // Construction is a separate path from the assignment above and has to respect the count too.
  const DrawItems constructed(list.items);
  ASSERT_EQ(constructed.size(), 2u);
  EXPECT_EQ(constructed[1].text, "two");
}

}  // namespace
}  // namespace corv
