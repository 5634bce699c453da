// ActiveToggle from a scene file: a button bound to `toggle` shows and hides its target; `set_shown`
// sets it; without a target the click is a content error that is logged and survived.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/content/scene_loader.h"
#include "platform/scene/engine_components.h"
#include "platform/widgets/active_toggle.h"
#include "platform/widgets/button.h"
#include "scene_fixture.h"

namespace corv::testing {
namespace {

// Each test writes its scene as a real file and loads it through `load_scene`, so the bindings are
// read from data as in the game. The process id in the folder name keeps test processes running at
// the same time apart, and the destructor removes the folder.
struct ActiveToggleTest : ::testing::Test {
  SceneFixture f;
  // Registered before any load, because the scene text refers to components by their type names.
  ActiveToggleTest() { register_engine_components(f.registry); }
  std::string dir = ::testing::TempDir() + "active_toggle_" + std::to_string(::getpid());
  ~ActiveToggleTest() override { std::filesystem::remove_all(dir); }
  void load(const std::string& text) {
    std::filesystem::create_directories(dir);
    // The stream is a temporary that closes at the end of this statement, so the text is
    // completely written before the loader opens the file.
    std::ofstream(dir + "/scene.json") << text;
    const LoadResult r = load_scene(*f.scene, {dir});
    ASSERT_TRUE(r.ok()) << (r.problems.empty() ? "" : r.problems.front().format());
    f.frames();
  }
};

TEST_F(ActiveToggleTest, ButtonBoundToToggleFlipsTheTarget) {
  // The binding target "." is the button's own node, which also carries the ActiveToggle. The two
  // buttons stand 300 apart with boxes 100 wide, so each tap reaches just one of them.
  load(R"({"root": {"children": [
    {"name": "Switch", "components": [
      {"type": "BoxCollider", "size": [100, 100]},
      {"type": "ActiveToggle", "target": "Panel"},
      {"type": "Button", "bindings": [{"target": ".", "handler": "toggle"}]}]},
    {"name": "Hide", "position": [300, 0], "components": [
      {"type": "BoxCollider", "size": [100, 100]},
      {"type": "ActiveToggle", "target": "Panel"},
      {"type": "Button", "bindings": [{"target": ".", "handler": "set_shown", "argument": false}]}]},
    {"name": "Panel", "active": false}]}})");
  Node* panel = f.root().find("Panel");
  ASSERT_NE(panel, nullptr);
  // The panel starts inactive, so three flips give shown, hidden, shown. Ending on shown leaves
  // the Hide button something to hide.
  const bool after_taps[] = {true, false, true};
  for (bool shown : after_taps) {
    f.tap_at({0, 0});
    EXPECT_EQ(panel->active_self(), shown);
  }
  f.tap_at({300, 0});
  EXPECT_FALSE(panel->active_self());
  // A second tap tells setting from flipping: a toggle would show the panel again here.
  f.tap_at({300, 0});
  EXPECT_FALSE(panel->active_self()) << "set_shown(false) keeps it hidden";
}

TEST_F(ActiveToggleTest, WithoutATargetTheClickIsALoggedContentError) {
  // `load` requires a result without problems, so a missing target does not fail the load; it is
  // reported only when the button is clicked.
  load(R"({"root": {"children": [
    {"name": "Switch", "components": [
      {"type": "BoxCollider", "size": [100, 100]},
      {"type": "ActiveToggle"},
      {"type": "Button", "bindings": [{"target": ".", "handler": "toggle"}]}]}]}})");
  f.tap_at({0, 0});
  f.tap_at({0, 0});
  // Counts the lines instead of looking for one, so that reporting only the first of the two
  // clicks would fail.
  int errors = 0;
  for (const auto& line : f.log.lines())
    if (line.level == LogLevel::error && line.text.find("ActiveToggle on \"Switch\" has no target") != std::string::npos)
      ++errors;
  EXPECT_EQ(errors, 2) << "each click is reported and the game carries on";
}

}  // namespace
}  // namespace corv::testing
