// Widgets whose referenced nodes or components are destroyed: once the frame ends the references
// are cleared, so later use finds nothing instead of freed memory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/content/scene_loader.h"
#include "platform/scene/engine_components.h"
#include "platform/widgets/active_toggle.h"
#include "platform/widgets/button.h"
#include "platform/widgets/scroll_bar.h"
#include "platform/widgets/scroll_view.h"
#include "scene_fixture.h"

namespace corv::testing {
namespace {

// Builds one scene in which widgets point at other nodes: Switch at Panel, View at its Content and
// at Bar, and Bar at its Handle. The tests destroy the targets one by one and then use the widgets
// that are left.
struct DestroyedReferencesTest : ::testing::Test {
  SceneFixture f;
  std::string dir = ::testing::TempDir() + "destroyed_refs_" + std::to_string(::getpid());
  DestroyedReferencesTest() {
    register_engine_components(f.registry);
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/scene.json") << R"({"root": {"children": [
      {"name": "Switch", "components": [
        {"type": "BoxCollider", "size": [100, 100]},
        {"type": "ActiveToggle", "target": "Panel"},
        {"type": "Button", "bindings": [{"target": ".", "handler": "toggle"},
                                        {"target": "Panel", "handler": "toggle"}]}]},
      {"name": "Panel"},
      {"name": "View", "position": [0, 300], "components": [
        {"type": "BoxCollider", "size": [400, 200]},
        {"type": "ScrollView", "content": "./Content", "viewport": [400, 200], "content_width": 1200,
         "scrollbar": "Bar"}],
       "children": [{"name": "Content"}]},
      {"name": "Bar", "components": [{"type": "ScrollBar", "handle": "./Handle"}], "children": [{"name": "Handle"}]}]}})";
    const LoadResult r = load_scene(*f.scene, {dir});
    // EXPECT and not ASSERT, since a fatal assertion returns from the function and cannot be used
    // in a constructor.
    EXPECT_TRUE(r.ok()) << (r.problems.empty() ? "" : r.problems.front().format());
    f.frames();
  }
  ~DestroyedReferencesTest() override { std::filesystem::remove_all(dir); }
};

TEST_F(DestroyedReferencesTest, AButtonAndAToggleWhoseTargetIsGoneLogAndGoOn) {
  Node& sw = f.root().require("Switch");
  f.scene->destroy(f.root().require("Panel"));
  f.frames(2);  // the destroyed node is freed at the end of a frame
  EXPECT_EQ(sw.get_component<ActiveToggle>()->target, nullptr);
  // Binding 0 points at Switch's own node and stays valid; only binding 1 pointed at Panel.
  EXPECT_EQ(sw.get_component<Button>()->bindings[1].target, nullptr);
  // Emptied so that the messages checked below can come only from the tap.
  f.log.clear();
  // One tap runs both bindings: the first reaches the toggle, which has lost its target, and the
  // second has no target itself. Both messages must appear, so the first failure may not end the
  // loop over the bindings.
  f.tap_at({0, 0});
  EXPECT_TRUE(f.log.contains("has no target")) << "the toggle's content error";
  EXPECT_TRUE(f.log.contains("binding 1: no target object"));
}

// Takes the references away from the inside out: the handle, the bar, the content and at last the
// view. Each destroy is followed by frames, since references are cleared only when the frame ends.
TEST_F(DestroyedReferencesTest, AScrollViewOutlivesItsBarItsContentAndTheBarsHandle) {
  Node& view = f.root().require("View");
  auto* scroll = view.get_component<ScrollView>();
  auto* bar = f.root().require("Bar").get_component<ScrollBar>();
  f.scene->destroy(f.root().require("Bar/Handle"));
  f.frames(2);
  EXPECT_EQ(bar->handle, nullptr);
  bar->set_value(0.5f);  // moves no handle
  // Destroys only the component; the Bar node stays. The bar pointer must not be used after the
  // frames that follow.
  f.scene->destroy(*bar);
  f.frames(2);
  EXPECT_EQ(scroll->scrollbar, nullptr);
  scroll->set_value(0.75f);  // tells no bar
  EXPECT_FLOAT_EQ(scroll->value(), 0.75f);
  f.scene->destroy(view.require("Content"));
  f.frames(2);
  EXPECT_EQ(scroll->content, nullptr);
  // Without content there is nothing to scroll, so the value falls back from 0.75 to 0.
  EXPECT_EQ(scroll->value(), 0);
  // The view goes last, with all its references already null; the test passes here if nothing
  // touches freed memory.
  f.scene->destroy(view);
  f.frames(2);
}

}  // namespace
}  // namespace corv::testing
