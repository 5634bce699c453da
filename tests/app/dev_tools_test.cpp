// The developer overlay (F3) on the starter game: off at first; on, it outlines every live collider and
// names the node and the reference point under the pointer, the open room and view, the input gates
// and the next useful step towards the end.
#include "app/dev_tools.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/component_setup.h"
#include "app/game_session.h"
#include "app/starter_game.h"
#include "binary_run.h"
#include "driver/script_driver.h"
#include "platform/scene/collision.h"
#include "platform/scene/component_registry.h"
#include "backends/backend_factories.h"
#include "platform/services/scripted_input.h"

namespace corv {
namespace {

namespace fs = std::filesystem;

// Each line keeps its own line break, so a text searched for below is found only within one
// overlay line, and a failure prints the overlay as it reads.
std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// The comparison adds 1 or 0, so items of other kinds leave the count as it is.
int count_rects(const DrawItems& items) {
  int n = 0;
  for (const auto& i : items) n += i.kind == DrawItem::Kind::rect;
  return n;
}

TEST(DevTools, TheOverlayShowsCollidersThePointedNodeTheViewAndTheGates) {
  testing::ScratchFolder scratch{"corv-dev"};
  const fs::path game = scratch.path() / "game";
  std::string error;
  ASSERT_TRUE(write_starter_game(game.string(), error)) << error;
  ComponentRegistry registry;
  register_all_components(registry);
  BackendOptions options;
  options.content_dir = game.string();
  options.scripted = true;
  auto backend = make_headless_backend(options, error);
  ASSERT_TRUE(backend) << error;
  ScriptedInput& input = *backend->scripted_input();
  Services services = backend->services();
  // DevTools wraps the backend's input and then takes its place, before the LiveGame is built from
  // these services, so the game's polls pass through it. The driver further down still writes to
  // the inner scripted input.
  DevTools dev(*services.input);
  services.input = &dev;
  LiveGame live(SessionSetup{.content = game.string(), .services = services, .registry = &registry}, *backend);
  int errors = 0;
  ASSERT_TRUE(live.open(errors));
  GameSession& s = live.session();
  dev.bind(s.game.scene(), &s.fields);
  std::ostringstream out;
  ScriptDriver driver(s.game.scene(), input, s.engine, out, &s.fields);
  // A failed ASSERT_EQ leaves only this lambda: the failure is recorded and the test goes on with
  // its next step.
  auto play = [&](const std::string& text) {
    const ScriptOutcome r = driver.run_text(text);
    ASSERT_EQ(r.status, ScriptStatus::passed) << r.message;
  };

  play("frames 2\ntap Title/Play_Page/Play\ntap Title/inst/Start\ntap Bg1/zoom1\nwait 0.5\n");
  DrawItems items;
  dev.emit_draw(items);
  EXPECT_FALSE(dev.overlay_on());
  EXPECT_TRUE(items.empty()) << "off by default";

  play("key f3\n");
  ASSERT_TRUE(dev.overlay_on());
  Scene& scene = s.game.scene();
  const Node& wheel = scene.root().require("Zoom/zoom1/lock/d2");
  // The input takes screen coordinates, hence the conversion. The point is 10 more in x and 20
  // less in y than the wheel's own position, which the overlay must give back as "pointer 10,
  // -20".
  input.move_to(scene.world_to_screen({wheel.world_position().x + 10, wheel.world_position().y - 20}));
  play("frames 1\n");
  const std::string text = joined(dev.lines());
  EXPECT_NE(text.find("node Zoom/zoom1/lock/d2"), std::string::npos) << text;
  EXPECT_NE(text.find("pointer 10, -20"), std::string::npos) << text;
  EXPECT_NE(text.find("room Bg1   view zoom1"), std::string::npos) << text;
  EXPECT_NE(text.find("mouse_enabled true"), std::string::npos) << text;
  EXPECT_NE(text.find("menu_open false"), std::string::npos) << text;
  EXPECT_NE(text.find("next: solving the puzzle of zoom view 1 at Zoom/zoom1/lock"), std::string::npos) << text;

  int live_colliders = 0;
  // The expected number is counted from the scene itself. An inactive node ends the walk for its
  // whole subtree, so an enabled collider inside a closed view does not count. The lambda is
  // handed itself because it cannot name itself.
  auto count = [&](auto& self, const Node& n) -> void {
    if (!n.active_self()) return;
    for (const auto& c : n.components())
      if (auto* b = dynamic_cast<const BoxCollider*>(c.get()); b && b->enabled()) ++live_colliders;
    for (const auto& ch : n.children()) self(self, *ch);
  };
  count(count, scene.root());
  ASSERT_GT(live_colliders, 3);
  dev.emit_draw(items);
  // With 5 live colliders this would be 4 * 5 + 1 = 21. The list was empty before the call, so no
  // older rects are in the sum.
  EXPECT_EQ(count_rects(items), 4 * live_colliders + 1) << "four sides a collider and the text's panel";

  // Solved, the lock gives the key: taking it is next, then the door; at the end nothing is left.
  play("tap Zoom/zoom1/lock/d1\nwait 0.3\ntap Zoom/zoom1/lock/d1\nwait 0.3\ntap Zoom/zoom1/lock/d1\nwait 0.3\n"
       "tap Zoom/zoom1/lock/d2\nwait 0.3\ntap Zoom/zoom1/lock/d3\nwait 0.3\ntap Zoom/zoom1/lock/d3\nwait 1.5\n"
       "expect state code_arr[1] true\n");
  EXPECT_NE(joined(dev.lines()).find("next: picking up item 1 at Bg1/obj1"), std::string::npos) << joined(dev.lines());
  // The wait covers the key's flight to the bar, where the drag below picks it up.
  play("tap Bg1/obj1\nwait 1.1\n");
  EXPECT_NE(joined(dev.lines()).find("next: using item 1 on Bg1/board1 at Bg1/board1"), std::string::npos)
      << joined(dev.lines());
  play("drag inventory/Boxes/box1/1 Bg1/board1\nwait 1\n");
  EXPECT_NE(joined(dev.lines()).find("next: - (the game is finished)"), std::string::npos) << joined(dev.lines());

  play("key f3\n");
  // The rects of the earlier call are still in the list and would hide whether this call adds any.
  items.clear();
  dev.emit_draw(items);
  EXPECT_TRUE(items.empty());
}

TEST(DevTools, F5AsksForOneReload) {
  ScriptedInput inner;
  DevTools dev(inner);
  EXPECT_FALSE(dev.take_reload());
  // This input reports the reload key at every poll, so one poll through DevTools is enough to
  // store a request. The first take_reload hands it out and the second finds none.
  struct F5 : Input {
    InputState poll() override { return {.reload_pressed = true}; }
  } f5;
  DevTools keyed(f5);
  keyed.poll();
  EXPECT_TRUE(keyed.take_reload());
  EXPECT_FALSE(keyed.take_reload());
}

}  // namespace
}  // namespace corv
