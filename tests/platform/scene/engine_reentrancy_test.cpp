// Handlers that change the tree while the engine is dispatching to it: nodes and components
// destroyed, re-parented or toggled from lifecycle hooks, pointer events, delayed calls and tasks.
#include <gtest/gtest.h>

#include <functional>

#include "platform/content/content_error.h"
#include "scene_fixture.h"

namespace corv::testing {
namespace {

using Trace = std::vector<std::string>;

// Records its lifecycle as "id:event" and runs an optional action after recording.
class Hooks : public Component {
 public:
  Hooks(Trace* trace, std::string id) : trace_(trace), id_(std::move(id)) {}
  void on_create() override { hit("create", create); }
  void on_enable() override { hit("enable", enable); }
  void on_disable() override { hit("disable", disable); }
  void on_destroy() override { hit("destroy", destroy); }
  void on_pointer_enter(const PointerEvent&) override { hit("enter", enter); }
  void on_pointer_up(const PointerEvent&) override { hit("up", up); }
  // One optional action for each event; a test sets it after adding the component.
  std::function<void(Hooks&)> create, enable, disable, destroy, enter, up;
  const std::string& id() const { return id_; }

  // The functions are taken by value because a coroutine copies its parameters into its own frame,
  // where they last across the wait. References to the caller's temporaries would be gone by then.
  // The component itself is not kept alive by this.
  Task wait_then(std::function<void(Hooks&)> before, std::function<void(Hooks&)> after) {
    before(*this);
    co_await WaitSeconds(0.1);
    after(*this);
  }

 private:
  // Records first and acts second, so the trace has the event even if the action destroys the
  // component.
  void hit(const char* what, std::function<void(Hooks&)>& action) {
    trace_->push_back(id_ + ":" + what);
    if (action) {
      // The action is moved into a local and the member emptied before the call. An event raised
      // again from inside the action finds nothing to run, and the running function does not
      // depend on the component's member any more.
      auto run = std::exchange(action, nullptr);  // once
      run(*this);
    }
  }
  Trace* trace_;
  std::string id_;
};

struct ReentrancyTest : ::testing::Test {
  SceneFixture f;
  Trace trace;
  Hooks& hooks(Node& n, const std::string& id) { return n.add_component<Hooks>(&trace, id); }
  bool has(const std::string& entry) const { return std::find(trace.begin(), trace.end(), entry) != trace.end(); }
  // Whether the component's last enable was not followed by a disable, as its hooks saw it.
  bool live(const Hooks& h) const {
    // Reads the trace backwards, so the latest enable or disable of this id decides. With
    // "a:enable, b:enable, a:disable" a is not live and b is. A component with neither entry
    // counts as not live.
    for (auto it = trace.rbegin(); it != trace.rend(); ++it) {
      if (*it == h.id() + ":enable") return true;
      if (*it == h.id() + ":disable") return false;
    }
    return false;
  }
};

// A node destroyed or moved away by its own hook must not make the walk skip the sibling after it.
TEST_F(ReentrancyTest, ActivationReachesEverySiblingWhenOneLeavesDuringItsEnable) {
  struct Case {
    const char* name;
    std::function<void(Hooks&, Node& elsewhere)> leave;
  };
  const Case cases[] = {
      {"destroys its node", [](Hooks& h, Node&) { h.scene().destroy(h.node()); }},
      {"re-parents its node", [](Hooks& h, Node& elsewhere) { h.node().set_parent(elsewhere); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    f.reset();
    trace.clear();
    Node& elsewhere = f.root().add_child("elsewhere");
    Node& panel = f.root().add_child("panel");
    // Switched off before the children are added, so that their enable hooks wait for the
    // set_active(true) under test.
    panel.set_active(false);
    Node& a = panel.add_child("a");
    Node& b = panel.add_child("b");
    Node& last = panel.add_child("c");
    // The case is captured by copy because the hook outlives this statement and runs later, from
    // within set_active.
    hooks(a, "a").enable = [&, c](Hooks& h) { c.leave(h, elsewhere); };
    Hooks& hb = hooks(b, "b");
    Hooks& hc = hooks(last, "c");
    f.frames();
    // The hooks run inside this call, so the checks follow without a frame. When a leaves the
    // child list, b moves to index 0; a walk that simply went on to index 1 would skip it.
    panel.set_active(true);
    EXPECT_TRUE(live(hb));
    EXPECT_TRUE(live(hc));
    EXPECT_TRUE(has("b:enable")) << ::testing::PrintToString(trace);
    // Lets the frames free a destroyed node before the next case resets the scene.
    f.frames(2);
  }
}

TEST_F(ReentrancyTest, DeactivationReachesEverySiblingWhenOneLeavesDuringItsDisable) {
  struct Case {
    const char* name;
    std::function<void(Hooks&, Node& elsewhere)> leave;
  };
  const Case cases[] = {
      {"destroys its node", [](Hooks& h, Node&) { h.scene().destroy(h.node()); }},
      {"re-parents its node to an active one", [](Hooks& h, Node& elsewhere) { h.node().set_parent(elsewhere); }},
      {"destroys itself", [](Hooks& h, Node&) { h.scene().destroy(h); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    f.reset();
    trace.clear();
    Node& elsewhere = f.root().add_child("elsewhere");
    Node& panel = f.root().add_child("panel");
    Node& a = panel.add_child("a");
    Node& b = panel.add_child("b");
    hooks(a, "a").disable = [&, c](Hooks& h) { c.leave(h, elsewhere); };
    // A second component on the same node as the acting one: what should become of it depends on
    // how a leaves.
    Hooks& second_on_a = hooks(a, "a2");
    Hooks& hb = hooks(b, "b");
    f.frames();
    panel.set_active(false);
    EXPECT_TRUE(has("b:disable")) << ::testing::PrintToString(trace);
    EXPECT_FALSE(live(hb));
    // Reading a is still valid, since a destroyed node is freed only at the end of a frame. Under
    // the active parent a2 has to end up live. If only the first component was destroyed, a is
    // still hidden and a2 must have been disabled.
    if (a.parent() == &elsewhere) {
      EXPECT_TRUE(a.active_in_hierarchy());
      EXPECT_TRUE(live(second_on_a)) << "a moved to an active parent keeps its components live";
    } else if (!a.destroyed()) {
      EXPECT_TRUE(has("a2:disable")) << ::testing::PrintToString(trace);
    }
    f.frames(2);
  }
}

TEST_F(ReentrancyTest, NodeShownAgainInsideItsOwnDisableKeepsItsOtherComponentsLive) {
  Node& n = f.root().add_child("n");
  // The node is shown again while it is being hidden, before second had its turn. The walk must
  // notice this and stop, or second would be disabled on an active node.
  hooks(n, "first").disable = [](Hooks& h) { h.node().set_active(true); };
  Hooks& second = hooks(n, "second");
  f.frames();
  n.set_active(false);
  EXPECT_TRUE(n.active_in_hierarchy());
  EXPECT_TRUE(live(second));
  EXPECT_FALSE(has("second:disable")) << ::testing::PrintToString(trace);
  // The action runs only once, so this time the node stays hidden and second does get its disable.
  n.set_active(false);
  EXPECT_FALSE(live(second));
  EXPECT_TRUE(has("second:disable"));
}

TEST_F(ReentrancyTest, DestroyHooksThatChangeTheirNodesComponentsAreSafe) {
  struct Case {
    const char* name;
    std::function<void(Hooks& self, Hooks& other)> act;
  };
  // Each action changes something the destroy may be walking over: a component further on, the
  // component list itself or the children.
  const Case cases[] = {
      {"destroys a sibling component", [](Hooks& self, Hooks& other) { self.scene().destroy(other); }},
      {"adds components", [](Hooks& self, Hooks&) {
         // Eight additions are enough to make a growing vector move its elements, which would
         // break a walk that holds iterators or references into it.
         for (int i = 0; i < 8; ++i) self.node().add_component<Component>();
       }},
      {"adds a child", [](Hooks& self, Hooks&) { self.node().add_child("late"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    f.reset();
    trace.clear();
    Node& n = f.root().add_child("n");
    Hooks& first = hooks(n, "first");
    Hooks& second = hooks(n, "second");
    first.destroy = [&second, c](Hooks& self) { c.act(self, second); };
    f.frames();
    f.scene->destroy(n);
    EXPECT_TRUE(has("second:destroy"));
    // Exactly one: where first destroys second by itself, the node's own destroy must not run the
    // hook again.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "second:destroy"), 1);
    f.frames(2);
  }
}

TEST_F(ReentrancyTest, ComponentsOfANodeDestroyedFromADisableHookAreDisabledBeforeDestroyed) {
  Node& n = f.root().add_child("n");
  // The destroy starts in the middle of a disable walk, with second still enabled. It must be
  // disabled first, so that whatever it set up on enable can be undone before its destroy hook.
  hooks(n, "first").disable = [](Hooks& h) { h.scene().destroy(h.node()); };
  hooks(n, "second");
  f.frames();
  n.set_active(false);
  // The index of an entry's first appearance in the trace; an absent entry gives the trace's size.
  const auto at = [&](const std::string& e) { return std::find(trace.begin(), trace.end(), e) - trace.begin(); };
  ASSERT_TRUE(has("second:disable")) << ::testing::PrintToString(trace);
  EXPECT_LT(at("second:disable"), at("second:destroy"));
  f.frames(2);
}

TEST_F(ReentrancyTest, ColliderDestroyedByItsEnterEventIsNotKeptAsPressed) {
  Node& n = add_box(f.root(), "lid", {0, 0}, {100, 100});
  // Enter is dispatched before the press of the same frame, so the collider is already destroyed
  // when the press would take hold of it.
  hooks(n, "lid").enter = [](Hooks& h) { h.scene().destroy(h.node()); };
  f.frames();
  f.press_at({0, 0});  // enter and press in one frame
  EXPECT_EQ(f.scene->pressed_collider(), nullptr);
  f.frames(2);  // the destroyed node is freed at the end of the frame
  // Comes after the node has been freed: a pressed collider still remembered would be used here,
  // and "lid:up" would show it.
  f.release_at({0, 0});
  EXPECT_FALSE(has("lid:up"));
}

TEST_F(ReentrancyTest, TaskThatStopsItsOwnTasksEndsAtItsNextWait) {
  struct Case {
    const char* name;
    std::function<void(Hooks&)> stop;
  };
  const Case cases[] = {
      {"stop_tasks", [](Hooks& h) { h.stop_tasks(); }},
      {"destroys its node", [](Hooks& h) { h.scene().destroy(h.node()); }},
      {"destroys its component", [](Hooks& h) { h.scene().destroy(h); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    f.reset();
    trace.clear();
    Hooks& h = hooks(f.root().add_child("n"), "n");
    f.frames();
    // The first step runs inside start_task, before it returns, so the task stops itself while it
    // is running. A second task of the same component is started beforehand to show that stopping
    // reaches the waiting ones too.
    h.start_task(h.wait_then([&, c](Hooks& self) {
      // The actions that run after a wait capture the fixture and not the component, which may be
      // freed by then.
      self.start_task(self.wait_then([](Hooks&) {}, [this](Hooks&) { trace.push_back("other ran"); }));
      trace.push_back("before");
      c.stop(self);
      trace.push_back("after stop");
    }, [this](Hooks&) { trace.push_back("after wait"); }));
    EXPECT_TRUE(has("after stop")) << "the running task finishes its step";
    // No task may be left, not even the one that was running when the stop came.
    EXPECT_EQ(f.scene->task_count(), 0u);
    // The checks below mean something only because these frames cover the 0.1 second wait.
    f.frames(20);
    EXPECT_FALSE(has("after wait"));
    EXPECT_FALSE(has("other ran"));
  }
}

TEST_F(ReentrancyTest, DestroyedComponentGetsNoNewDelayedCallsOrTasks) {
  Hooks& doomed = hooks(f.root().add_child("doomed"), "doomed");
  Hooks& other = hooks(f.root().add_child("other"), "other");
  f.frames();
  f.scene->destroy(doomed.node());
  // The component is destroyed but not yet freed, as no frame has run since, so calling it is
  // still valid; the request must be dropped.
  doomed.invoke_fn("late", [this] { trace.push_back("late call"); }, 0.05);
  doomed.start_task(doomed.wait_then([](Hooks&) {}, [this](Hooks&) { trace.push_back("late task"); }));
  EXPECT_FALSE(doomed.is_invoking("late"));
  f.frames(10);
  EXPECT_FALSE(has("late call"));
  EXPECT_FALSE(has("late task"));
  // The node next to it stays enabled, so the destroy touched only its own target.
  EXPECT_TRUE(live(other));
}

TEST_F(ReentrancyTest, NodeCannotMoveUnderItselfOrItsDescendant) {
  Node& a = f.root().add_child("a");
  Node& b = a.add_child("b");
  Node& c = b.add_child("c");
  // Such a move would close a ring cut off from the root. It has to be refused before anything
  // changes, which the parent and the path "a/b/c" below confirm.
  EXPECT_THROW(a.set_parent(c), content_error);
  EXPECT_THROW(a.set_parent(a), content_error);
  EXPECT_EQ(a.parent(), &f.root());
  EXPECT_EQ(c.path(), "a/b/c");
  EXPECT_TRUE(c.active_in_hierarchy());
}

TEST_F(ReentrancyTest, DelayedDestroyOfTheRootIsRefusedOnce) {
  f.frames();
  // With a delay argument, even 0, the request is carried out later, so frames must run before the
  // refusal is logged.
  f.scene->destroy(f.root(), 0);
  f.frames(5);
  int refusals = 0;
  // Adds 1 for each matching line. A refused request that stayed in the queue would be logged
  // again in each of the five frames.
  for (const auto& l : f.log.lines()) refusals += l.text == "the scene root cannot be destroyed";
  EXPECT_EQ(refusals, 1);
}

}  // namespace
}  // namespace corv::testing
