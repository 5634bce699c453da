// The fingerprint of a draw list changes with everything that reaches a pixel, and only with that.
#include <gtest/gtest.h>

#include <functional>

#include "platform/services/draw_list.h"

namespace corv {
namespace {

// Builds a small list of one sprite and one text, changes one thing at a time and compares
// fingerprints with that of the unchanged list. Members that affect the picture must change the
// result, while the sort order, tree index and node must not. A member added to DrawItem belongs
// in one of the two tests.
DrawList sample() {
  DrawList list;
  DrawItem bg;
  bg.kind = DrawItem::Kind::sprite;
  bg.image = "art/room.svg";
  bg.local = {-640, -360, 1280, 720};
  list.items.push_back(bg);
  DrawItem label;
  label.kind = DrawItem::Kind::text;
  label.text = "Hint Showing-3,7";
  label.font_size = 24;
  label.local = {-100, 200, 200, 40};
  list.items.push_back(label);
  return list;
}

TEST(DrawListFingerprint, ChangesWithWhatIsDrawn) {
  const std::uint64_t base = draw_list_fingerprint(sample());
  // The two lists are built separately, so their strings lie at different addresses: the result
  // must depend on the values alone.
  EXPECT_EQ(draw_list_fingerprint(sample()), base);
  const struct {
    const char* what;
    std::function<void(DrawList&)> change;
  } cases[] = {
      {"an item moves by a pixel", [](DrawList& l) { l.items[0].transform.tx = 1; }},
      {"an item turns", [](DrawList& l) { l.items[0].transform.b = 0.01f; }},
      {"its alpha", [](DrawList& l) { l.items[0].color.a = 0.5f; }},
      {"its image", [](DrawList& l) { l.items[0].image = "art/room2.svg"; }},
      {"the part of the image drawn", [](DrawList& l) { l.items[0].source.w = 0.5f; }},
      {"mirrored", [](DrawList& l) { l.items[0].flip_x = true; }},
      {"a clip", [](DrawList& l) { l.items[0].clip = Rect{0, 0, 10, 10}; }},
      {"the text, one letter at the end", [](DrawList& l) { l.items[1].text += "1"; }},
      {"the text, same length", [](DrawList& l) { l.items[1].text = "Hint Showing-3,8"; }},
      {"the font", [](DrawList& l) { l.items[1].font = "fonts/other.ttf"; }},
      {"the font size", [](DrawList& l) { l.items[1].font_size = 25; }},
      {"the alignment", [](DrawList& l) { l.items[1].align = TextAlign::left; }},
      {"the item's rectangle", [](DrawList& l) { l.items[1].local.h = 41; }},
      {"two items change places", [](DrawList& l) { std::swap(l.items[0], l.items[1]); }},
      {"an item less", [](DrawList& l) { l.items.pop_back(); }},
      {"the clear colour", [](DrawList& l) { l.clear_color.g = 0.5f; }},
      {"the canvas size", [](DrawList& l) { l.reference_size.x = 720; }},
  };
  for (const auto& c : cases) {
    // Starts from a new sample for each case, so changes do not add up and a failure points at one
    // member.
    DrawList l = sample();
    c.change(l);
    EXPECT_NE(draw_list_fingerprint(l), base) << c.what;
  }
}

TEST(DrawListFingerprint, IgnoresWhatDoesNotReachAPixel) {
  const std::uint64_t base = draw_list_fingerprint(sample());
  DrawList l = sample();
  // The items keep their places in the list. It is that place which decides what is drawn over
  // what, as the case with two items swapped shows, so these numbers alone change no pixel.
  l.items[0].sort_order = 5;
  l.items[0].tree_index = 17;
  l.items[1].node = reinterpret_cast<const Node*>(&l);
  EXPECT_EQ(draw_list_fingerprint(l), base);
}

}  // namespace
}  // namespace corv
