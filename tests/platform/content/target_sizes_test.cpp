// Hit areas measured on a phone: the --check warning for targets smaller than the content's least size,
// and the larger targets that a tap near a small one takes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/content/content_check.h"
#include "platform/content/settings.h"
#include "platform/content/target_sizes.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine_components.h"
#include "scene_fixture.h"

namespace corv::testing {
namespace target_sizes {

namespace fs = std::filesystem;

// The canvas of 1280 x 720 on a phone of 844 x 390 points: 0.5417 points a unit, 44 points are 81.2 units.
TEST(TargetSizes, PointsBecomeCanvasUnitsAsTheLetterboxedCanvasShowsOnThePhone) {
  TargetSizeRule rule;
  rule.points = 44;
  EXPECT_NEAR(rule.canvas_units({1280, 720}), 44 / (390.0 / 720), 0.01);
  rule.phone = {640, 480};  // a 4:3 screen fits the canvas by width
  EXPECT_NEAR(rule.canvas_units({1280, 720}), 88, 0.01);
  rule.points = 0;
  EXPECT_EQ(rule.canvas_units({1280, 720}), 0);
}

struct Checked {
  const char* name;
  const char* settings;  // the settings file's body
  std::vector<std::string> warned;  // the nodes warned about, in order
};

TEST(TargetSizes, CheckWarnsAboutEachTargetSmallerThanTheSettingsAllowUnlessAccepted) {
  const fs::path dir = fs::temp_directory_path() / ("corv_targets_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // 80 units is under 81.2; a panel of scale 2 doubles its 50-unit box; a drop socket is never tapped.
  std::ofstream(dir / "scene.json") << R"({"settings": "settings.json", "root": {"name": "Canvas", "children": [
    {"name": "big", "components": [{"type": "BoxCollider", "size": [82, 300]}]},
    {"name": "short", "components": [{"type": "BoxCollider", "size": [300, 80]}]},
    {"name": "panel", "scale": [2, 2], "children": [
      {"name": "doubled", "components": [{"type": "BoxCollider", "size": [50, 50]}]},
      {"name": "small", "components": [{"type": "BoxCollider", "size": [20, 50]}]}]},
    {"name": "socket", "components": [{"type": "BoxCollider", "size": [20, 20], "overlap_only": true}]}]}})";
  const Checked cases[] = {
      {"no least size: no check", "{}", {}},
      {"44 points on the default phone", R"({"min_target_points": 44})", {"short", "panel/small"}},
      {"a larger phone shows the canvas larger", R"({"min_target_points": 44, "phone_points": [1280, 720]})", {"panel/small"}},
      {"accepted nodes and what is under them", R"({"min_target_points": 44, "small_targets": ["short", "panel"]})", {}},
      {"a path is a whole name", R"({"min_target_points": 44, "small_targets": ["sho", "pan"]})", {"short", "panel/small"}},
  };
  ComponentRegistry registry;
  register_engine_components(registry);
  for (const Checked& c : cases) {
    std::ofstream(dir / "settings.json") << c.settings;
    const LoadResult r = check_content(dir.string(), registry);
    std::vector<std::string> warned;
    for (const LoadProblem& p : r.problems) {
      EXPECT_FALSE(p.error) << c.name << ": " << p.format();
      EXPECT_EQ(p.field, "BoxCollider.size") << c.name;
      warned.push_back(p.node_path);
    }
    EXPECT_EQ(warned, c.warned) << c.name;
    EXPECT_TRUE(r.ok()) << c.name << ": warnings only";
  }
  const LoadResult r = check_content(dir.string(), registry);
  ASSERT_EQ(r.problems.size(), 2u);
  EXPECT_NE(r.problems[0].format().find("a hit area of 300 x 80 canvas units is smaller than 44 x 44 points (81 units) on a phone "
                                        "of 844 x 390 points"),
            std::string::npos)
      << r.problems[0].format();
  fs::remove_all(dir);
}

struct Tapped {
  const char* name;
  bool larger;
  Vec2 at;
  const char* expected;  // "" for none
};

// A small target (40 x 40 at the origin) over a backdrop, beside a small neighbour and a large one.
TEST(TargetSizes, WithLargerTargetsATapNearASmallTargetTakesIt) {
  const Tapped cases[] = {
      {"off: the backdrop under the small target's surroundings", false, {30, 0}, "backdrop"},
      {"on: near the small target, over the backdrop", true, {30, 0}, "small"},
      {"on: on the small target itself", true, {0, 0}, "small"},
      {"on: beyond the least size round its centre", true, {0, 45}, "backdrop"},
      {"on: a small neighbour hit exactly keeps the tap", true, {-40.5f, 0}, "neighbour"},
      {"on: a large target under the small one's surroundings gives way", true, {0, -40.3f}, "small"},
      {"off: the large target", false, {0, -40.3f}, "large"},
      {"off: nothing there", false, {300, 300}, ""},
      {"on: near the small target with nothing else there", true, {500, 330}, "corner"},
  };
  for (const Tapped& c : cases) {
    SceneFixture f;
    Settings settings;
    settings.set("min_target_points", 44);
    settings.set("larger_targets", c.larger);
    f.scene->services().settings = &settings;
    add_box(f.root(), "backdrop", {0, 0}, {400, 200}, -1);
    add_box(f.root(), "large", {0, -81}, {400, 82}, -1);
    add_box(f.root(), "small", {0, 0}, {40, 40});
    add_box(f.root(), "neighbour", {-60, 0}, {40, 40}, -1);
    add_box(f.root(), "corner", {540, 330}, {40, 40});
    f.frames();
    const BoxCollider* hit = f.scene->point_query(c.at);
    EXPECT_EQ(hit ? hit->node().name : "", c.expected) << c.name;
  }
}

}  // namespace target_sizes
}  // namespace corv::testing
