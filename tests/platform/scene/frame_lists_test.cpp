// The frame's lists (drawn nodes, colliders, updates) are kept between frames: every change of the tree,
// a component list, a liveness or a sort order shows in the next draw list, hit test and update pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/widgets/shapes.h"
#include "scene_fixture.h"

namespace corv::testing {
namespace {

class Counter : public Component {
 public:
  int updates = 0;
  std::function<void(Counter&)> on_each;
  void on_update() override {
    ++updates;
    if (on_each) on_each(*this);
  }
};

// Draw order worked out from the tree by a plain walk: active nodes with a live drawable (or a live
// collider), stable by sort order.
std::vector<const Node*> expected_order(const Node& root, bool colliders = false) {
  std::vector<const Node*> drawn;
  std::function<void(const Node&)> walk = [&](const Node& n) {
    for (const auto& c : n.components())
      if ((colliders ? dynamic_cast<const BoxCollider*>(c.get()) != nullptr : c->renders()) && c->active_and_enabled()) {
        drawn.push_back(&n);
        break;
      }
    for (const auto& ch : n.children())
      if (ch->active_self()) walk(*ch);
  };
  walk(root);
  std::stable_sort(drawn.begin(), drawn.end(), [](const Node* a, const Node* b) { return a->sort_order < b->sort_order; });
  return drawn;
}

std::vector<const Node*> drawn_order(Scene& scene) {
  std::vector<const Node*> nodes;
  for (const DrawItem& item : scene.build_draw_list().items) nodes.push_back(item.node);
  return nodes;
}

// Overlapping boxes at the origin, each drawn and hit-testable.
Node& add_box(Node& parent, const std::string& name, int sort = 0) {
  Node& n = parent.add_child(name);
  n.sort_order = sort;
  n.add_component<RectShape>();
  n.add_component<BoxCollider>().size = {100, 100};
  return n;
}

TEST(FrameListsTest, EveryChangeShowsInTheNextFrame) {
  struct Change {
    const char* what;
    std::function<void(SceneFixture&)> apply;
  };
  const Change changes[] = {
      {"a child added", [](SceneFixture& f) { add_box(f.root().require("a"), "a2"); }},
      {"a node hidden", [](SceneFixture& f) { f.root().require("b").set_active(false); }},
      {"a hidden node shown", [](SceneFixture& f) { f.root().require("hidden").set_active(true); }},
      {"siblings reordered", [](SceneFixture& f) { f.root().require("c").set_sibling_index(0); }},
      {"a node moved", [](SceneFixture& f) { f.root().require("c").set_parent(f.root().require("a/a1")); }},
      {"a node destroyed", [](SceneFixture& f) { f.scene->destroy(f.root().require("a")); }},
      {"a drawable destroyed", [](SceneFixture& f) { f.scene->destroy(*f.root().require("b").get_component<RectShape>()); }},
      {"a drawable disabled", [](SceneFixture& f) { f.root().require("a/a1").get_component<RectShape>()->set_enabled(false); }},
      {"a sort order raised", [](SceneFixture& f) { f.root().require("a").sort_order = 5; }},
  };
  SceneFixture f;
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    f.reset();
    add_box(add_box(f.root(), "a", 1), "a1");
    add_box(f.root(), "b");
    add_box(f.root(), "c", 1);
    add_box(f.root(), "hidden", 2).set_active(false);
    f.frames();
    ASSERT_EQ(drawn_order(*f.scene), expected_order(f.root()));
    change.apply(f);
    f.frames();
    const std::vector<const Node*> expected = expected_order(f.root());
    EXPECT_EQ(drawn_order(*f.scene), expected);
    // The top-most box at the origin: the last live collider in draw order.
    const std::vector<const Node*> boxes = expected_order(f.root(), true);
    BoxCollider* hit = f.scene->point_query({0, 0});
    EXPECT_EQ(hit ? &hit->node() : nullptr, boxes.empty() ? nullptr : boxes.back());
  }
}

TEST(FrameListsTest, UpdatesFollowTheTreeAndSkipNothingThatUpdates) {
  SceneFixture f;
  Node& a = f.root().add_child("a");
  a.add_component<RectShape>();  // no per-frame step of its own
  Counter& first = a.add_component<Counter>();
  Counter* added = nullptr;
  // An updater added during the update pass runs from the next frame on, as one shown during it.
  first.on_each = [&](Counter& self) {
    if (self.updates == 2) added = &self.node().add_child("late").add_component<Counter>();
  };
  Node& hidden = f.root().add_child("hidden");
  Counter& sleeper = hidden.add_component<Counter>();
  hidden.set_active(false);
  f.frames(3);
  EXPECT_EQ(first.updates, 3);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->updates, 1) << "started in the frame after it was added";
  EXPECT_EQ(sleeper.updates, 0);
  hidden.set_active(true);
  f.frames(2);
  EXPECT_EQ(sleeper.updates, 2);
  EXPECT_EQ(first.updates, 5);
  sleeper.set_enabled(false);
  f.frames();
  EXPECT_EQ(sleeper.updates, 2);
}

}  // namespace
}  // namespace corv::testing
