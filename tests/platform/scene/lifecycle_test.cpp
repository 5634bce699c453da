// Component lifecycle order, activation of subtrees, destruction.
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace corv::testing {
namespace {

using Trace = std::vector<std::string>;

// Each callback appends "id:callback" to a trace it does not own. Recorders in one test share that
// trace, so it shows the order across components and not just within one.
class Recorder : public Component {
 public:
  Recorder(Trace* trace, std::string id) : trace_(trace), id_(std::move(id)) {}
  void on_create() override { add("create"); }
  void on_enable() override { add("enable"); }
  void on_start() override { add("start"); }
  void on_update() override { if (record_updates) add("update"); }
  void on_disable() override { add("disable"); }
  void on_destroy() override { add("destroy"); }
  // While false, on_update adds nothing, so a trace over many frames holds just the lifecycle
  // entries.
  bool record_updates = true;

 private:
  void add(const char* what) { trace_->push_back(id_ + ":" + what); }
  Trace* trace_;
  std::string id_;
};

struct LifecycleTest : ::testing::Test {
  SceneFixture f;
  Trace trace;
};

// Going live has two stages. start() runs create and enable, paired per component with parent
// before child, and on_start waits for the next frame. In that frame both starts come before
// either update, so an on_update may rely on the other component having started.
TEST_F(LifecycleTest, FirstActivationRunsCreateEnableThenStartBeforeFirstUpdate) {
  Node& a = f.root().add_child("a");
  a.add_component<Recorder>(&trace, "a");
  Node& b = a.add_child("b");
  b.add_component<Recorder>(&trace, "b");
  EXPECT_TRUE(trace.empty()) << "nothing is live before the scene starts";
  // Called directly, not through frames(), so that create and enable can be checked before a frame
  // adds start and update.
  f.scene->start();
  EXPECT_EQ(trace, (Trace{"a:create", "a:enable", "b:create", "b:enable"}));
  trace.clear();
  f.frames();
  EXPECT_EQ(trace, (Trace{"a:start", "b:start", "a:update", "b:update"}));
  trace.clear();
  f.frames();
  EXPECT_EQ(trace, (Trace{"a:update", "b:update"}));
}

// set_active works synchronously: the whole trace is there when it returns, with no frame in
// between. Each component gets create and enable together before the walk goes down to its
// children and then on to the next sibling. Only start is left for the next frame.
TEST_F(LifecycleTest, ShowingASubtreeActivatesEveryComponentDepthFirstAtOnce) {
  Node& panel = f.root().add_child("panel");
  panel.set_active(false);
  Node& x = panel.add_child("x");
  x.add_component<Recorder>(&trace, "x");
  Node& x1 = x.add_child("x1");
  x1.add_component<Recorder>(&trace, "x1");
  Node& hidden = x.add_child("hidden");
  // Its own flag is off, so showing the panel stops here: "hidden" must not turn up in a trace
  // below, although its parent x goes live.
  hidden.set_active(false);
  hidden.add_component<Recorder>(&trace, "hidden");
  Node& y = panel.add_child("y");
  y.add_component<Recorder>(&trace, "y");
  f.scene->start();
  f.frames();
  EXPECT_TRUE(trace.empty()) << "components under an inactive node are not created";

  panel.set_active(true);
  EXPECT_EQ(trace, (Trace{"x:create", "x:enable", "x1:create", "x1:enable", "y:create", "y:enable"}));
  trace.clear();
  f.frames();
  EXPECT_EQ(trace, (Trace{"x:start", "x1:start", "y:start", "x:update", "x1:update", "y:update"}));
  trace.clear();

  // Disabling keeps the order of enabling, parent before child, rather than reversing it.
  panel.set_active(false);
  EXPECT_EQ(trace, (Trace{"x:disable", "x1:disable", "y:disable"}));
  trace.clear();
  panel.set_active(true);
  EXPECT_EQ(trace, (Trace{"x:enable", "x1:enable", "y:enable"})) << "create and start run once only";
  // Active in the hierarchy takes the node's own flag and those of its ancestors: the panel is
  // shown again, but this node's own flag is still off.
  EXPECT_FALSE(hidden.active_in_hierarchy());
  EXPECT_TRUE(x1.active_in_hierarchy());
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeIsLiveAtOnceAndStartsNextFrame) {
  f.scene->start();
  f.frames();
  Node& n = f.root().add_child("n");
  auto& r = n.add_component<Recorder>(&trace, "n");
  EXPECT_EQ(trace, (Trace{"n:create", "n:enable"}));
  // Switched off and on again before its first frame. The pending start must neither be lost nor
  // queued twice, so the next frame shows exactly one "n:start". The trace is cleared afterwards
  // to leave out the disable and enable entries of the toggle itself.
  r.set_enabled(false);
  r.set_enabled(true);
  trace.clear();
  f.frames();
  EXPECT_EQ(trace, (Trace{"n:start", "n:update"}));
}

// Creation depends on the node being active, not on the component being enabled, so a disabled
// component still gets on_create. Its on_start is held back until the first frame in which it is
// enabled, here the third.
TEST_F(LifecycleTest, DisabledComponentIsCreatedButNeitherEnabledNorUpdated) {
  Node& n = f.root().add_child("n");
  auto& r = n.add_component<Recorder>(&trace, "n");
  r.set_enabled(false);
  f.scene->start();
  f.frames(2);
  EXPECT_EQ(trace, (Trace{"n:create"}));
  trace.clear();
  r.set_enabled(true);
  f.frames();
  EXPECT_EQ(trace, (Trace{"n:enable", "n:start", "n:update"}));
}

// Destroying a subtree takes two passes: every live component is disabled first, then each is
// destroyed, both parent first. During any on_destroy the rest of the subtree is therefore already
// disabled. Without a delay argument all of this happens inside the call.
TEST_F(LifecycleTest, DestroyNowDisablesAndDestroysTheSubtreeAndRemovesIt) {
  Node& a = f.root().add_child("a");
  a.add_component<Recorder>(&trace, "a").record_updates = false;
  Node& b = a.add_child("b");
  b.add_component<Recorder>(&trace, "b").record_updates = false;
  Node& never = a.add_child("never");
  never.set_active(false);
  never.add_component<Recorder>(&trace, "never");
  f.scene->start();
  f.frames();
  trace.clear();
  f.scene->destroy(a);
  EXPECT_EQ(trace, (Trace{"a:disable", "b:disable", "a:destroy", "b:destroy"}))
      << "a component that was never created is not destroyed";
  EXPECT_EQ(f.root().find("a"), nullptr);
  // Has no expectation of its own: it runs a frame with the subtree gone, which must get through
  // without meeting the removed nodes.
  f.frames();
}

TEST_F(LifecycleTest, DelayedDestroyHappensAtTheEndOfTheFrameItFallsDue) {
  Node& a = f.root().add_child("a");
  a.add_component<Recorder>(&trace, "a").record_updates = false;
  f.scene->start();
  f.scene->destroy(a, 0.5);
  // A frame is 1/60 s, so 0.5 s falls due on frame 30. After 29 frames (about 0.483 s) the node
  // must still be there, and one more frame removes it.
  f.frames(29);
  EXPECT_NE(f.root().find("a"), nullptr);
  f.frames(1);
  EXPECT_EQ(f.root().find("a"), nullptr);
  EXPECT_EQ(trace.back(), "a:destroy");
}

// A delay of 0 differs from no delay: the node is only marked, and goes when the frame ends. That
// lets a component destroy its own node inside a handler and go on using its members and scene()
// until it returns.
TEST_F(LifecycleTest, ZeroDelayDestroyKeepsTheNodeUntilTheFrameEnds) {
  struct SelfDestroyer : Component {
    bool* seen_after;
    explicit SelfDestroyer(bool* out) : seen_after(out) {}
    void on_update() override {
      scene().destroy(node(), 0);
      *seen_after = scene().root().find("n") != nullptr;
    }
  };
  // Starts false, so the test also fails if on_update never ran.
  bool seen_after = false;
  f.root().add_child("n").add_component<SelfDestroyer>(&seen_after);
  f.frames();
  EXPECT_TRUE(seen_after);
  EXPECT_EQ(f.root().find("n"), nullptr);
}

TEST_F(LifecycleTest, NodesAndPathsAndTransforms) {
  Node& a = f.root().add_child("a");
  Node& b = a.add_child("b b");
  a.add_child("c");
  EXPECT_EQ(f.root().find("a/b b"), &b);
  EXPECT_EQ(f.root().find("a/B b"), nullptr) << "names are case-sensitive";
  // A path whose last step is missing gives null, not the deepest node that did match.
  EXPECT_EQ(f.root().find("a/b b/x"), nullptr);
  EXPECT_EQ(&a.child_at(1), a.find("c"));
  // Two children make 0 and 1 the valid indices. child_at and require throw where find returns
  // null.
  EXPECT_THROW(a.child_at(2), content_error);
  EXPECT_THROW(a.child_at(-1), content_error);
  EXPECT_THROW(f.root().require("nope"), content_error);
  // The path leaves out the root, so it can be passed back to find on the root.
  EXPECT_EQ(b.path(), "a/b b");

  a.local_position = {100, 50, 0};
  a.local_scale = {2, 2, 1};
  a.local_rotation = {0, 0, 90};
  b.local_position = {10, 0, 0};
  // Scale comes first, then rotation, then translation: (10, 0) doubled is (20, 0), turned by 90
  // degrees is (0, 20), and moved by (100, 50) is (100, 70).
  const Vec3 w = b.world_position();
  EXPECT_NEAR(w.x, 100, 1e-3);
  EXPECT_NEAR(w.y, 70, 1e-3);
  // Setting a world position has to undo the parent's transform: the local position becomes (-25,
  // 50), which scales to (-50, 100), turns to (-100, -50) and cancels the parent's (100, 50).
  b.set_world_position({0, 0, 0});
  EXPECT_NEAR(b.world_position().x, 0, 1e-3);
  EXPECT_NEAR(b.world_position().y, 0, 1e-3);
  EXPECT_EQ(b.world_scale(), (Vec3{2, 2, 1}));
}

TEST_F(LifecycleTest, InstantiateCopiesNodesAndRegisteredComponents) {
  struct Counter : Component {
    int value = 0;
    Node* partner = nullptr;
  };
  // The hook rewrites node pointers held by a copied component, with map turning a template node
  // into its counterpart. Without it, partner would go on naming the template's own "inner". The
  // cast holds because the hook is registered on Counter's own type entry.
  f.registry.add<Counter>("Counter").info().remap_refs = [](Component& c, const std::function<Node*(Node*)>& map) {
    auto& k = static_cast<Counter&>(c);
    k.partner = map(k.partner);
  };
  Node& tmpl = f.root().add_child("tmpl");
  tmpl.set_active(false);
  Node& inner = tmpl.add_child("inner");
  auto& k = tmpl.add_component<Counter>();
  k.value = 7;
  k.partner = &inner;
  f.scene->start();
  Node& copy = f.scene->instantiate(tmpl, f.root());
  auto* kc = copy.get_component<Counter>();
  ASSERT_NE(kc, nullptr);
  EXPECT_EQ(kc->value, 7);
  EXPECT_EQ(kc->partner, copy.find("inner")) << "references inside the copy point at the copy";
  // The template is child 0 of the root and the copy is appended after it. It also takes over the
  // template's inactive flag, so a caller has to activate the copy to see it.
  EXPECT_EQ(copy.sibling_index(), 1);
  EXPECT_FALSE(copy.active_self());
}

}  // namespace
}  // namespace corv::testing
