// Pointer routing (press, release to the pressed object, drag, enter, leave), hit order and overlaps.
#include <gtest/gtest.h>

#include <functional>

#include "platform/scene/engine_components.h"
#include "scene_fixture.h"

namespace corv::testing {
namespace {

// Simulates presses, moves and frames on a scene and checks which nodes hear of them and in which
// order. The boxes made by the fixture's box() carry a logger that appends "name event" to one
// shared list, so an expectation compares a whole sequence across nodes and not a count for each
// of them. Tests build their tree, run a frame, then act; where the set-up itself logs something,
// the list is cleared before the step under test. The cases on queries, scaling and the count of
// moving colliders ask the scene directly instead.
struct PointerLog : Component {
  explicit PointerLog(std::vector<std::string>* out) : out_(out) {}
  void on_pointer_down(const PointerEvent&) override { add("down"); }
  void on_pointer_up(const PointerEvent&) override { add("up"); }
  void on_drag(const PointerEvent&) override { add("drag"); }
  void on_pointer_enter(const PointerEvent&) override { add("enter"); }
  void on_pointer_exit(const PointerEvent&) override { add("exit"); }
  void on_overlap_begin(BoxCollider& other) override { add("begin " + other.node().name); }
  void on_overlap_end(BoxCollider& other) override { add("end " + other.node().name); }
  void add(const std::string& what) { out_->push_back(node().name + " " + what); }
  // Not owned. The loggers of a test point at the same list, which is what makes the order between
  // two nodes visible.
  std::vector<std::string>* out_;
};

struct PointerTest : ::testing::Test {
  SceneFixture f;
  std::vector<std::string> events;
  // A null parent means the root. The position and size are in the parent's space, so a scaled
  // parent scales the box too.
  Node& box(const std::string& name, Vec2 pos, Vec2 size, int sort = 0, Node* parent = nullptr) {
    Node& n = add_box(parent ? *parent : f.root(), name, pos, size, sort);
    n.add_component<PointerLog>(&events);
    return n;
  }
};

TEST_F(PointerTest, ReleaseGoesToThePressedObjectWhereverThePointerIs) {
  box("a", {0, 0}, {100, 100});
  box("b", {300, 0}, {100, 100});
  f.frames();
  f.press_at({0, 0});
  f.move_to({150, 0});
  f.move_to({300, 0});
  f.release_at({300, 0});
  // Box a spans x -50 to 50 and b 250 to 350, so x 150 is over neither: a gets its exit, then a
  // drag. At 300 b is entered, yet the drag and the release still go to a, and b hears of no press
  // or release. Within one move, exit and enter come before the drag.
  EXPECT_EQ(events, (std::vector<std::string>{"a enter", "a down", "a exit", "a drag", "b enter", "a drag", "a up"}));
}

TEST_F(PointerTest, ReleaseOutsideEveryColliderStillReachesThePressedObject) {
  box("a", {0, 0}, {100, 100});
  f.frames();
  f.press_at({0, 0});
  // Drops the enter and the down, so that only what the release causes is compared.
  events.clear();
  f.release_at({500, 300});
  EXPECT_EQ(events, (std::vector<std::string>{"a exit", "a up"}));
  // The press must be forgotten after its release even when the pointer ended over nothing.
  EXPECT_EQ(f.scene->pressed_collider(), nullptr);
}

TEST_F(PointerTest, PressGoesToTheTopMostColliderInDrawOrder) {
  struct Case {
    const char* name;
    int sort_a, sort_b;
    bool b_after_a;  // tree order
    const char* expected;
  };
  const Case cases[] = {
      {"same sort order: later in tree order wins", 0, 0, true, "b"},
      {"higher sort order wins over tree order", 5, 0, true, "a"},
      {"higher sort order wins", 0, 3, false, "b"},
  };
  for (const Case& c : cases) {
    // The boxes of the case before would still lie under the pointer. The list belongs to the test
    // and not to the scene, so it is cleared separately.
    f.reset();
    events.clear();
    if (c.b_after_a) {
      box("a", {0, 0}, {100, 100}, c.sort_a);
      box("b", {20, 0}, {100, 100}, c.sort_b);
    } else {
      box("b", {20, 0}, {100, 100}, c.sort_b);
      box("a", {0, 0}, {100, 100}, c.sort_a);
    }
    f.frames();
    // Box a spans x -50 to 50 and b -30 to 70, so x 10 lies in both and only the drawing order can
    // decide.
    f.press_at({10, 0});
    ASSERT_NE(f.scene->pressed_collider(), nullptr) << c.name;
    EXPECT_EQ(f.scene->pressed_collider()->node().name, c.expected) << c.name;
    EXPECT_EQ(f.scene->point_query({10, 0})->node().name, c.expected) << "point query shares the order: " << c.name;
  }
}

TEST_F(PointerTest, InactiveOrDisabledCollidersAreSkipped) {
  Node& under = box("under", {0, 0}, {100, 100});
  Node& top = box("top", {0, 0}, {100, 100}, 1);
  f.frames();
  // No frame runs between the changes below and the queries: a query must see the present state,
  // not that of the last frame.
  top.get_component<BoxCollider>()->set_enabled(false);
  EXPECT_EQ(f.scene->point_query({0, 0}), under.get_component<BoxCollider>());
  // Enabled again before its node is switched off, so that the inactive node alone is the cause of
  // the next result.
  top.get_component<BoxCollider>()->set_enabled(true);
  top.set_active(false);
  EXPECT_EQ(f.scene->point_query({0, 0}), under.get_component<BoxCollider>());
  under.set_active(false);
  EXPECT_EQ(f.scene->point_query({0, 0}), nullptr);
}

TEST_F(PointerTest, CollidersFollowTheWorldTransform) {
  Node& panel = f.root().add_child("panel");
  panel.local_position = {200, 100, 0};
  panel.local_scale = {100, 100, 1};
  box("cell", {1, 0}, {1, 1}, 0, &panel);  // world centre (300, 100), 100 wide
  f.frames();
  // The cell covers x 250 to 350 and y 50 to 150, so (340, 140) is just inside and (360, 100) just
  // outside.
  EXPECT_NE(f.scene->point_query({340, 140}), nullptr);
  EXPECT_EQ(f.scene->point_query({360, 100}), nullptr);
  // A quarter turn takes the cell's offset from the panel, (100, 0) after scaling, to (0, 100);
  // added to (200, 100) this gives (200, 200).
  panel.local_rotation = {0, 0, 90};  // cell now at (200, 200)
  EXPECT_NE(f.scene->point_query({200, 200}), nullptr);
  EXPECT_EQ(f.scene->point_query({300, 100}), nullptr);
}

TEST_F(PointerTest, ScreenToWorldFollowsTheCanvasScaler) {
  // Half the canvas size, so one window pixel is two canvas units. The window's y grows downwards
  // from the top left corner, the world's upwards from the centre.
  f.renderer.set_window_size({640, 360});
  EXPECT_EQ(f.scene->screen_to_world({320, 180}), (Vec2{0, 0}));
  EXPECT_EQ(f.scene->screen_to_world({0, 0}), (Vec2{-640, 360}));
  f.renderer.set_window_size({1280, 1440});  // taller window, match width: scale 1
  // The window's centre is (640, 720), so the point is 640 pixels to its right: 640 units at scale
  // 1, and 320 at scale 2.
  EXPECT_EQ(f.scene->screen_to_world({1280, 720}), (Vec2{640, 0}));
  f.scene->scaler().match = 1;  // match height: scale 2
  EXPECT_EQ(f.scene->screen_to_world({1280, 720}), (Vec2{320, 0}));
}

TEST_F(PointerTest, PointerStateAndBackKeyLastOneFrame) {
  f.frames();
  f.input.press();
  f.frames();
  EXPECT_TRUE(f.scene->pointer().pressed);
  EXPECT_TRUE(f.scene->pointer().held);
  f.frames();
  EXPECT_FALSE(f.scene->pointer().pressed);
  EXPECT_TRUE(f.scene->pointer().held);
  f.input.release();
  // The release and the back key are both waiting when the next frame starts, and that one frame
  // must report both.
  f.input.press_back();
  f.frames();
  EXPECT_TRUE(f.scene->pointer().released);
  EXPECT_TRUE(f.scene->back_pressed());
  f.frames();
  EXPECT_FALSE(f.scene->pointer().released);
  EXPECT_FALSE(f.scene->back_pressed());
}

TEST_F(PointerTest, OverlapBeginAndEndBetweenAMovingColliderAndOthers) {
  Node& item = box("item", {-300, 0}, {50, 50});
  // Only this box is marked as moving, and that is enough for both sides of a pair to be told.
  item.get_component<BoxCollider>()->set_moving(true);
  box("target", {0, 0}, {100, 100}).get_component<BoxCollider>()->overlap_only = true;
  box("far", {0, 300}, {100, 100});
  f.frames();
  EXPECT_TRUE(events.empty());
  // The item now spans x -85 to -35 and the target starts at -50, so they share 15 units. At -40
  // further down they still overlap, and at -300 they are apart.
  item.local_position = {-60, 0, 0};
  f.frames();
  EXPECT_EQ(events, (std::vector<std::string>{"item begin target", "target begin item"}));
  events.clear();
  item.local_position = {-40, 0, 0};
  f.frames();
  EXPECT_TRUE(events.empty()) << "a lasting overlap reports nothing more";
  item.local_position = {-300, 0, 0};
  f.frames();
  EXPECT_EQ(events, (std::vector<std::string>{"item end target", "target end item"}));
}

TEST_F(PointerTest, TheCountOfMovingCollidersFollowsWhatIsLive) {
  register_engine_components(f.registry);  // a collider is copied below
  Node& panel = f.root().add_child("panel");
  Node& item = add_box(panel, "item", {-300, 0}, {50, 50});  // no logger: it is copied below
  BoxCollider& c = *item.get_component<BoxCollider>();
  box("target", {0, 0}, {100, 100});
  c.set_moving(true);
  f.frames();
  Node* copy = nullptr;
  BoxCollider* added = nullptr;
  // The steps build on each other and must stay in this order. The original goes last because c
  // and item refer to it.
  const struct Step {
    const char* what;
    std::function<void()> act;
    std::size_t expected;
  } steps[] = {
      {"a moving collider in the live tree", [] {}, 1},
      {"it stops moving", [&] { c.set_moving(false); }, 0},
      {"it moves again", [&] { c.set_moving(true); }, 1},
      {"it is disabled", [&] { c.set_enabled(false); }, 0},
      {"a disabled one is told to move", [&] { c.set_moving(true); }, 0},
      {"it is enabled", [&] { c.set_enabled(true); }, 1},
      {"its parent is hidden", [&] { panel.set_active(false); }, 0},
      {"it stops moving while hidden", [&] { c.set_moving(false); }, 0},
      {"it moves again while hidden", [&] { c.set_moving(true); }, 0},
      {"its parent is shown", [&] { panel.set_active(true); }, 1},
      {"a copy of it is made", [&] { copy = &f.scene->instantiate(item, panel); }, 2},
      {"a moving collider is added", [&] {
         // The original and its copy are still live and moving here, so this one is the third.
         added = &f.root().add_child("added").add_component<BoxCollider>();
         added->set_moving(true);
       }, 3},
      {"the added one is destroyed", [&] { f.scene->destroy(*added); }, 2},
      {"the copy's node is destroyed", [&] { f.scene->destroy(*copy); }, 1},
      {"the original's node is destroyed at the end of the frame", [&] { f.scene->destroy(item, 0); }, 0},
  };
  for (const Step& s : steps) {
    s.act();
    // A destruction put off to the end of the frame has taken effect only after this, so the count
    // is read afterwards.
    f.frames();
    EXPECT_EQ(f.scene->moving_collider_count(), s.expected) << s.what;
  }
}

TEST_F(PointerTest, AColliderThatStopsMovingWhileOverlappingEndsItsOverlap) {
  Node& item = box("item", {-60, 0}, {50, 50});
  item.get_component<BoxCollider>()->set_moving(true);
  box("target", {0, 0}, {100, 100});
  f.frames();
  EXPECT_EQ(events, (std::vector<std::string>{"item begin target", "target begin item"}));
  events.clear();
  // Neither box changes its place, and they still touch. The pair ends because no collider in it
  // is moving any more.
  item.get_component<BoxCollider>()->set_moving(false);
  f.frames();
  EXPECT_EQ(events, (std::vector<std::string>{"item end target", "target end item"}));
  events.clear();
  // A second frame shows that the end is reported once and not repeated while the boxes still
  // touch.
  f.frames();
  EXPECT_TRUE(events.empty());
}

TEST_F(PointerTest, DestroyingThePressedObjectDropsItsRelease) {
  Node& a = box("a", {0, 0}, {100, 100});
  f.frames();
  f.press_at({0, 0});
  f.scene->destroy(a);
  // Cleared after the destruction, so anything logged from here on could only come from the
  // release.
  events.clear();
  f.release_at({0, 0});
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace corv::testing
