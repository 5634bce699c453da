// The keyboard's focus: what it moves through and in which order, Tab, Shift+Tab and the arrows,
// Enter as a tap, an item chosen and dragged onto a target, Escape, and the mouse taking over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/key_focus.h"
#include "scene_fixture.h"

namespace corv::testing {
namespace {

// Writes what reaches its node: d (down), u (up), r (a drag moved it), o+NAME / o-NAME (overlaps).
struct FocusTaps : Component {
  std::string* out = nullptr;
  bool item = false;
  void on_pointer_down(const PointerEvent&) override { *out += node().name + ":d "; }
  void on_pointer_up(const PointerEvent&) override { *out += node().name + ":u "; }
  void on_drag(const PointerEvent& ev) override {
    node().set_world_position({ev.world.x, ev.world.y, 0});
    if (moved_ == false) *out += node().name + ":r ";
    moved_ = true;
  }
  void on_overlap_begin(BoxCollider& other) override { *out += node().name + ":o+" + other.node().name + " "; }
  bool dragged_onto_targets() const override { return item; }
  bool moved_ = false;
};

struct KeyFocusTest : ::testing::Test {
  SceneFixture f;
  std::string events;
  KeyFocus& focus() { return f.engine->key_focus(); }

  Node& add(Node& parent, const std::string& name, Vec2 pos, Vec2 size = {60, 60}, int sort = 0) {
    Node& n = add_box(parent, name, pos, size, sort);
    n.add_component<FocusTaps>().out = &events;
    return n;
  }
  void keys(FocusKeys k) {
    f.input.press_keys(k);
    f.frames();
  }
  void tab() { keys({.next = true}); }
  void enter() {
    keys({.activate = true});
    while (focus().busy()) f.frames();
  }
  std::vector<std::string> order() {
    std::vector<std::string> out;
    for (const BoxCollider* box : focus().order(*f.scene)) out.push_back(box->node().name);
    return out;
  }
  std::string focused() {
    for (const BoxCollider* box : focus().order(*f.scene))
      if (box == focus().focused()) return box->node().name;
    return "";
  }
};

TEST_F(KeyFocusTest, ReadingOrderKeepsSubtreesTogetherAndTheRootsChildrenInTreeOrder) {
  Node& room = f.root().add_child("room");
  add(room, "far_right", {400, 200});
  add(room, "top_left", {-400, 210});  // within a row's tolerance of far_right: the same row
  add(room, "low", {0, -200});
  Node& board = room.add_child("board");  // its pieces stay together, where its first piece reads
  for (int i = 0; i < 4; ++i) add(board, "b" + std::to_string(i + 1), {-60.0f + 120 * (i % 2), 100.0f - 120 * (i / 2)});
  Node& bar = f.root().add_child("bar");  // drawn over the room: after it, though it reads first
  add(bar, "bar_top", {-600, 330});
  // Not in the order: covered at its centre, off the canvas, switched off, overlap-only.
  add(room, "covered", {0, 300});
  add(room, "cover", {0, 300}, {100, 100}, 5);
  add(room, "outside", {900, 0});
  add(room, "off", {300, -300}).get_component<BoxCollider>()->set_enabled(false);
  add(room, "zone", {-300, -300}).get_component<BoxCollider>()->overlap_only = true;
  f.frames();
  EXPECT_EQ(order(), (std::vector<std::string>{"cover", "top_left", "far_right", "b1", "b2", "b3", "b4", "low", "bar_top"}));
}

TEST_F(KeyFocusTest, TabShiftTabAndArrowsMoveTheFocus) {
  Node& grid = f.root().add_child("grid");
  // 1 2 3
  // 4 5 6
  for (int i = 0; i < 6; ++i) add(grid, std::to_string(i + 1), {-150.0f + 150 * (i % 3), 80.0f - 160 * (i / 3)});
  f.frames();
  EXPECT_FALSE(focus().shown());
  struct Case {
    FocusKeys key;
    const char* then;
  };
  const Case cases[] = {
      {{.next = true}, "1"},       // the first press finds the first
      {{.next = true}, "2"},       {{.down = true}, "5"},       {{.right = true}, "6"},
      {{.right = true}, "1"},      // nothing further right: the reading order's next, round
      {{.previous = true}, "6"},   {{.up = true}, "3"},         {{.left = true}, "2"},
      {{.down = true}, "5"},       {{.left = true}, "4"},       {{.up = true}, "1"},
      {{.previous = true}, "6"},
  };
  for (const Case& c : cases) {
    keys(c.key);
    EXPECT_EQ(focused(), c.then);
  }
  EXPECT_TRUE(focus().shown());
  EXPECT_EQ(events, "") << "moving the focus taps nothing";
}

TEST_F(KeyFocusTest, EnterTapsWhatTheFocusIsOnThroughThePointer) {
  add(f.root(), "first", {-200, 0});
  add(f.root(), "second", {200, 0});
  f.frames();
  enter();  // nothing focused yet: Enter only shows the focus
  EXPECT_EQ(focused(), "first");
  EXPECT_EQ(events, "");
  tab();
  enter();
  EXPECT_EQ(events, "second:d second:u ");
  keys({.activate = true});  // the tap's press
  keys({.previous = true});  // pressed while its release plays: it waits for the end
  EXPECT_EQ(focused(), "second");
  f.frames();
  EXPECT_EQ(focused(), "first");
  EXPECT_EQ(events, "second:d second:u second:d second:u ");
}

TEST_F(KeyFocusTest, AnItemIsChosenThenDraggedOntoTheTargetChosenNext) {
  Node& item = add(f.root(), "item", {-500, 200});
  item.get_component<FocusTaps>()->item = true;
  item.get_component<BoxCollider>()->overlap_only = true;
  item.get_component<BoxCollider>()->set_moving(true);
  add(f.root(), "door", {0, 200});
  Node& slot = add(f.root(), "slot", {300, -100});
  slot.get_component<BoxCollider>()->overlap_only = true;
  f.frames();
  EXPECT_EQ(order(), (std::vector<std::string>{"item", "door"})) << "a target shows only while an item is chosen";
  tab();
  enter();
  EXPECT_EQ(events, "item:d item:u ") << "Enter on an item taps it too (a note opens its close-up)";
  EXPECT_EQ(focus().chosen(), item.get_component<BoxCollider>());
  EXPECT_EQ(order(), (std::vector<std::string>{"item", "door", "slot"}));
  tab();
  tab();
  EXPECT_EQ(focused(), "slot");
  events.clear();
  enter();
  EXPECT_EQ(events, "item:d item:r item:o+slot slot:o+item item:u ")
      << "pressed on the item, dragged, released over the slot";
  EXPECT_EQ(focus().chosen(), nullptr);
}

TEST_F(KeyFocusTest, EscapeLetsAChosenItemGoBeforeItIsTheBackKey) {
  Node& item = add(f.root(), "item", {-500, 200});
  item.get_component<FocusTaps>()->item = true;
  f.frames();
  tab();
  enter();
  ASSERT_NE(focus().chosen(), nullptr);
  f.input.press_back();
  f.frames();
  EXPECT_FALSE(f.scene->back_pressed());
  EXPECT_EQ(focus().chosen(), nullptr);
  f.input.press_back();
  f.frames();
  EXPECT_TRUE(f.scene->back_pressed());
}

TEST_F(KeyFocusTest, TheRingIsDrawnOnlyWhileTheKeysAreInUse) {
  add(f.root(), "button", {0, 0});
  f.move_to({100, 100});
  f.frames();
  const std::size_t plain = f.renderer.last_item_count();
  tab();
  EXPECT_GT(f.renderer.last_item_count(), plain) << "the ring";
  enter();
  EXPECT_GT(f.renderer.last_item_count(), plain) << "the pointer left where the tap was is not the mouse";
  Node& cover = add_box(f.root(), "cover", {0, 0}, {200, 200}, 5);
  f.frames();
  EXPECT_EQ(f.renderer.last_item_count(), plain) << "no ring round what has since been covered";
  cover.set_active(false);
  f.move_to({120, 100});
  EXPECT_FALSE(focus().shown());
  EXPECT_EQ(f.renderer.last_item_count(), plain) << "the mouse hides the ring";
  f.tap_at({0, 0});
  EXPECT_EQ(events, "button:d button:u button:d button:u ");
}

}  // namespace
}  // namespace corv::testing
