// A scene at rest: a component that is not live (disabled, even before it ever ran) does not keep the
// scene busy; once it is live again it is updated and counts as it would have.
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace corv::testing {
namespace {

// No per-frame step and no word on rest, as a drawing component: busy until its first update.
class Plain : public Component {};

// Moves every frame.
class Ticker : public Component {
 public:
  int updates = 0;
  void on_update() override { ++updates; }
};

TEST(SceneRest, AComponentThatIsNotLiveLeavesTheSceneAtRest) {
  struct Case {
    const char* what;
    bool ticks;            // a Ticker, else a Plain component
    bool disable_at_start;  // disabled before the first frame (it never ran), else after two frames
  };
  const Case cases[] = {
      {"a plain component disabled before it ever ran", false, true},
      {"a plain component disabled after it ran", false, false},
      {"a ticking component disabled before it ever ran", true, true},
      {"a ticking component disabled after it ran", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneFixture f;
    Node& node = f.root().add_child("thing");
    Component& component = c.ticks ? static_cast<Component&>(node.add_component<Ticker>())
                                   : static_cast<Component&>(node.add_component<Plain>());
    if (c.disable_at_start) component.set_enabled(false);
    f.frames(2);
    if (!c.disable_at_start) {
      EXPECT_EQ(f.scene->at_rest(), !c.ticks) << "live";
      component.set_enabled(false);
    }
    f.frames(2);
    EXPECT_TRUE(f.scene->at_rest()) << "disabled";

    component.set_enabled(true);
    f.frames(2);
    EXPECT_EQ(f.scene->at_rest(), !c.ticks) << "live again";
    if (c.ticks) {
      EXPECT_EQ(static_cast<Ticker&>(component).updates, c.disable_at_start ? 2 : 4);
    }
  }
}

}  // namespace
}  // namespace corv::testing
