// Odd and hostile scene content: every case is reported as a problem, none crashes or is accepted
// with a wrapped, infinite or otherwise silently altered value.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/content/scene_loader.h"
#include "platform/scene/engine_components.h"
#include "scene_fixture.h"

namespace corv {
namespace {

namespace fs = std::filesystem;

struct EdgeFixture : ::testing::Test {
  testing::SceneFixture fx;
  fs::path dir = fs::temp_directory_path() / ("corv_edge_" + std::to_string(::getpid()));
  EdgeFixture() {
    register_engine_components(fx.registry);
    fs::create_directories(dir);
  }
  ~EdgeFixture() override { fs::remove_all(dir); }
  LoadResult load_text(const std::string& text) {
    std::ofstream(dir / "scene.json", std::ios::trunc) << text;
    fx.reset();
    return load_scene(*fx.scene, {dir.string()});
  }
};

std::string all_problems(const LoadResult& r) {
  std::string out;
  for (const auto& p : r.problems) out += p.format() + "\n";
  return out;
}

TEST_F(EdgeFixture, OddValuesAreReportedWithTheirNodeAndField) {
  const std::pair<const char*, const char*> cases[] = {
      // A 64-bit unsigned number must not wrap to -1.
      {R"({"root": {"children": [{"name": "a", "sort": 18446744073709551615}]}})",
       ": a: sort: 18446744073709551615 is outside an int's range"},
      // Beyond a float's range: not silently infinite.
      {R"({"root": {"children": [{"name": "a", "position": [1e39, 0]}]}})",
       ": a: position: expected [x, y] or [x, y, z], found [1e+39,0]"},
      {R"({"root": {"children": [{"name": "a", "components": [{"type": "Animation", "speed": -1e300}]}]}})",
       ": a: Animation.speed: -1e+300 is outside a float's range"},
      {R"({"pixels_per_unit": 1e40, "root": {}})", ": -: pixels_per_unit: expected a positive number"},
      {R"({"root": {"children": [{"name": "a", "components": [{"type": "Animation", "clips": [
          {"name": "c", "tracks": [{"property": "alpha", "keys": [[1e39, 1]]}]}]}]}]}})",
       ": a: Animation.clips: clip \"c\": track 0: key 0: expected [time, value]"},
      {R"({"root": {"children": [{"name": "a", "components": [{"type": "Button", "bindings": [
          {"target": ".", "handler": "h", "argument": 10000000000}]}]}]}})",
       ": a: Button.bindings: binding 0: argument: expected an int, number, bool, text"},
      // The first number of a repetition must leave room for every item's number.
      {R"({"root": {"name": "Canvas", "children": [{"repeat": {"name": "b{n}", "count": 2, "from": 9223372036854775807}}]}})",
       ": Canvas: repeat: \"from\" must be an int"},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    const LoadResult r = load_text(text);
    ASSERT_EQ(r.problems.size(), 1u) << all_problems(r);
    EXPECT_NE(r.problems[0].format().find(expected), std::string::npos) << all_problems(r);
  }
}

TEST_F(EdgeFixture, TemplatesThatContainThemselvesStopWithAProblem) {
  const char* cases[] = {
      // Through a child of the template.
      R"({"templates": {"A": {"name": "a", "children": [{"use": "A"}]}}, "root": {"children": [{"use": "A"}]}})",
      // Through a child of a template that another template uses.
      R"({"templates": {"A": {"name": "a", "children": [{"use": "B"}]}, "B": {"name": "b", "children": [{"use": "A"}]}},
          "root": {"children": [{"use": "A"}]}})",
      // Through an override that expands the template's children.
      R"({"templates": {"A": {"name": "a", "children": [{"name": "c", "use": "A", "override": {"c": {}}}]}},
          "root": {"children": [{"use": "A", "override": {"c": {}}}]}})",
      // Through a repetition inside the template.
      R"({"templates": {"A": {"name": "a", "children": [{"repeat": {"use": "A", "name": "r{n}", "count": 1}}]}},
          "root": {"children": [{"use": "A"}]}})",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    const LoadResult r = load_text(text);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(all_problems(r).find("uses itself"), std::string::npos) << all_problems(r);
  }
}

TEST_F(EdgeFixture, DeepNestingIsAProblemNotACrash) {
  constexpr int kLevels = 100000;
  std::string text = "{\"root\": {\"children\": [";
  for (int i = 0; i < kLevels; ++i) text += "{\"name\": \"n\", \"children\": [";
  text += "{\"name\": \"n\"}";
  for (int i = 0; i < kLevels; ++i) text += "]}";
  const LoadResult r = load_text(text + "]}}");
  ASSERT_FALSE(r.ok());
  EXPECT_NE(all_problems(r).find("nested deeper than"), std::string::npos) << all_problems(r);
}

}  // namespace
}  // namespace corv
