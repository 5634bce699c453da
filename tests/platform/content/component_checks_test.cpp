// The validator finds what would otherwise fail only when tapped or played: bindings to a missing
// object, class, handler or argument; buttons without a collider; toggles without a target; clips
// and track paths that name nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/content/content_check.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine_components.h"

namespace corv {
namespace {

namespace fs = std::filesystem;

class Lamp : public Component {
 public:
  void light() {}
  void set_level(int) {}
  void point_at(Node*) {}
};

std::string all(const LoadResult& r) {
  std::string out;
  for (const auto& p : r.problems) out += p.format() + "\n";
  return out;
}

// Checks a scene of one "Panel" with a lamp "Lamp" and the given components on a node "Btn".
LoadResult check_panel(const std::string& components) {
  const fs::path dir = fs::temp_directory_path() / ("corv_component_checks_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "scene.json") << R"({"root": {"name": "Canvas", "children": [
    {"name": "Lamp", "components": [{"type": "Lamp"},
      {"type": "Animation", "clips": [{"name": "glow", "tracks": [{"property": "alpha", "keys": [[0, 1]]}]}]}],
     "children": [{"name": "bulb"}]},
    {"name": "Btn", "components": [)" + components + R"(]}]}})";
  ComponentRegistry registry;
  register_engine_components(registry);
  registry.add<Lamp>("Lamp")
      .handler("light", &Lamp::light)
      .handler("set_level", &Lamp::set_level)
      .handler("point_at", &Lamp::point_at);
  LoadResult r = check_content(dir.string(), registry);
  fs::remove_all(dir);
  return r;
}

std::string button(const std::string& binding, bool collider = true) {
  return (collider ? std::string(R"({"type": "BoxCollider", "size": [10, 10]}, )") : std::string()) +
         R"({"type": "Button", "bindings": [)" + binding + "]}";
}

TEST(ComponentChecks, GoodBindingsPass) {
  const LoadResult r = check_panel(button(
      R"({"target": "Lamp", "component": "Lamp", "handler": "light"},
         {"target": "Lamp", "handler": "set_level", "argument": 3},
         {"target": "Lamp", "handler": "set_level", "argument": "4"},
         {"target": "Lamp", "component": "Lamp", "handler": "point_at", "argument": {"node": "Lamp/bulb"}},
         {"target": "Lamp", "component": "Animation", "handler": "play", "argument": "glow"})"));
  EXPECT_TRUE(r.problems.empty()) << all(r);
}

TEST(ComponentChecks, EachMistakeIsOneLineAtItsNodeAndField) {
  const std::pair<std::string, std::string> cases[] = {
      {button(R"({"target": "Lamp", "component": "Lamb", "handler": "light"})"),
       "Btn: Button.bindings[0]: no component class \"Lamb\""},
      {button(R"({"target": "Btn", "component": "Lamp", "handler": "light"})"),
       "Btn: Button.bindings[0]: no Lamp on \"Btn\""},
      {button(R"({"target": "Lamp", "component": "Lamp", "handler": "lite"})"),
       "Btn: Button.bindings[0]: Lamp has no handler \"lite\""},
      {button(R"({"target": "Lamp", "handler": "lite"})"),
       "Btn: Button.bindings[0]: no component on \"Lamp\" has a handler \"lite\""},
      {button(R"({"target": "Lamp", "handler": "set_level"})"),
       "Btn: Button.bindings[0]: argument of Lamp.set_level missing (it takes an int)"},
      {button(R"({"target": "Lamp", "handler": "set_level", "argument": "three"})"),
       "Btn: Button.bindings[0]: argument of Lamp.set_level wrong type: it takes an int, given a text that is not a "
       "whole number"},
      {button(R"({"target": "Lamp", "handler": "point_at", "argument": 2})"),
       "Btn: Button.bindings[0]: argument of Lamp.point_at wrong type: it takes an object, given an int"},
      {button(R"({"target": "Lamp", "component": "Animation", "handler": "play", "argument": "flash"})"),
       "Btn: Button.bindings[0]: Animation on \"Lamp\" has no clip \"flash\""},
      {button(R"({"target": "Lamp", "handler": "light"})", false),
       "Btn: Button: needs a BoxCollider on the same object to receive the pointer"},
      {R"({"type": "ActiveToggle"})", "Btn: ActiveToggle.target: must refer to an object"},
      {R"({"type": "Animation", "default_clip": "open", "clips": [{"name": "shut", "tracks": []}]})",
       "Btn: Animation.default_clip: no clip named \"open\""},
      {R"({"type": "Animation", "clips": [{"name": "open", "tracks": [{"property": "alpha", "path": "lid",
           "keys": [[0, 1]]}]}]})",
       "Btn: Animation.clips: clip \"open\": track path \"lid\" names no child"},
  };
  for (const auto& [components, message] : cases) {
    SCOPED_TRACE(components);
    const LoadResult r = check_panel(components);
    ASSERT_EQ(r.problems.size(), 1u) << all(r);
    EXPECT_EQ(r.problems[0].format(), "scene.json: " + message);
  }
}

}  // namespace
}  // namespace corv
