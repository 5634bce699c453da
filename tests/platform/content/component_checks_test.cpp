// The validator finds what would otherwise fail only when tapped or played: bindings to a missing
// object, class, handler or argument, or with an argument the handler does not take; buttons without a collider; toggles without a target; clips
// and track paths that name nothing; values outside a field's range. Each problem carries the line and
// column where its key or value stands.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/content/content_check.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine_components.h"

namespace corv {
namespace {

namespace fs = std::filesystem;

// Writes small scenes to a temporary directory, runs check_content on them and compares the
// problems it returns with exact texts. check_panel wraps a test's component text in a fixed scene
// and returns the result, while marked_position works out from the same text where the problem
// should be reported. Both read the '@' marker, so a case states its input and its expected place
// in one string. Lamp gives bindings three kinds of handler to aim at: one without an argument,
// one taking an int and one taking an object.
class Lamp : public Component {
 public:
  void light() {}
  void set_level(int) {}
  void point_at(Node*) {}
};

// Joins the problems one to a line, so that a failed assertion shows what was really reported.
std::string all(const LoadResult& r) {
  std::string out;
  for (const auto& p : r.problems) out += p.format() + "\n";
  return out;
}

const char* const kPanelHead = R"({"root": {"name": "Canvas", "children": [
    {"name": "Lamp", "components": [{"type": "Lamp"},
      {"type": "Animation", "clips": [{"name": "glow", "tracks": [{"property": "alpha", "keys": [[0, 1]]}]}]}],
     "children": [{"name": "bulb"}]},
    {"name": "Btn", "components": [)";

// Checks a scene of a lamp "Lamp" and the given components on a node "Btn" (an '@' in them marks a
// place and is left out of the file).
LoadResult check_panel(std::string components) {
  // The parameter is a copy, so the caller's string keeps its marker for marked_position. Only the
  // first '@' is removed.
  if (const auto at = components.find('@'); at != std::string::npos) components.erase(at, 1);
  // The process id keeps test programs running at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("corv_component_checks_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The unnamed stream is closed at the end of this statement, so the file is complete before
  // check_content reads it.
  std::ofstream(dir / "scene.json") << kPanelHead << components << "]}]}}";
  ComponentRegistry registry;
  register_engine_components(registry);
  // The class is registered under the name the scene text uses. A handler must be listed here
  // before a binding can name it.
  registry.add<Lamp>("Lamp")
      .handler("light", &Lamp::light)
      .handler("set_level", &Lamp::set_level)
      .handler("point_at", &Lamp::point_at);
  LoadResult r = check_content(dir.string(), registry);
  fs::remove_all(dir);
  return r;
}

// "line:column" of the '@' in `components` within the file check_panel writes.
std::string marked_position(const std::string& components) {
  // Everything before the marker is identical to the start of the written file, so its length
  // gives the place. The text needs an '@'; without one the place would be the end of the
  // components.
  const std::string text = kPanelHead + components.substr(0, components.find('@'));
  const auto newline = text.rfind('\n');
  const auto line = std::count(text.begin(), text.end(), '\n') + 1;
  return std::to_string(line) + ":" + std::to_string(text.size() - (newline == std::string::npos ? 0 : newline + 1) + 1);
}

// `binding` is pasted into the array as it stands, so it may hold several bindings separated by
// commas. The collider is on by default because a button without one is a problem of its own and
// would spoil the count of one.
std::string button(const std::string& binding, bool collider = true) {
  return (collider ? std::string(R"({"type": "BoxCollider", "size": [10, 10]}, )") : std::string()) +
         R"({"type": "Button", "bindings": [)" + binding + "]}";
}

TEST(ComponentChecks, GoodBindingsPass) {
  // Covers the accepted forms: a binding without "component", which is matched by handler name, an
  // int written as the text "4", a node path that starts below the root, and a clip that exists on
  // the target.
  const LoadResult r = check_panel(button(
      R"({"target": "Lamp", "component": "Lamp", "handler": "light"},
         {"target": "Lamp", "handler": "set_level", "argument": 3},
         {"target": "Lamp", "handler": "set_level", "argument": "4"},
         {"target": "Lamp", "component": "Lamp", "handler": "point_at", "argument": {"node": "Lamp/bulb"}},
         {"target": "Lamp", "component": "Animation", "handler": "play", "argument": "glow"})"));
  EXPECT_TRUE(r.problems.empty()) << all(r);
}

TEST(ComponentChecks, EachMistakeIsOneLineAtItsNodeFieldAndPlace) {
  // Each input holds a single mistake, and its '@' stands before the binding, key or component to
  // be blamed. Values sit at or past a limit: front_sort 3 equals back_sort 3, 3000000000 exceeds
  // an int's 2147483647, and 1e39 exceeds a float's range.
  const std::pair<std::string, std::string> cases[] = {
      {button(R"(@{"target": "Lamp", "component": "Lamb", "handler": "light"})"),
       "Btn: Button.bindings[0]: no component class \"Lamb\" (did you mean Lamp?)"},
      {button(R"(@{"target": "Btn", "component": "Lamp", "handler": "light"})"),
       "Btn: Button.bindings[0]: no Lamp on \"Btn\""},
      {button(R"({"target": "Lamp", "handler": "light"}, @{"target": "Lamp", "component": "Lamp", "handler": "lite"})"),
       "Btn: Button.bindings[1]: Lamp has no handler \"lite\""},
      {button(R"(@{"target": "Lamp", "handler": "ligth"})"),
       "Btn: Button.bindings[0]: no component on \"Lamp\" has a handler \"ligth\" (did you mean light?)"},
      {button(R"(@{"target": "Lamp", "handler": "set_level"})"),
       "Btn: Button.bindings[0]: argument of Lamp.set_level missing (it takes an int)"},
      {button(R"(@{"target": "Lamp", "handler": "set_level", "argument": "three"})"),
       "Btn: Button.bindings[0]: argument of Lamp.set_level wrong type: it takes an int, given a text that is not a "
       "whole number"},
      {button(R"(@{"target": "Lamp", "handler": "point_at", "argument": 2})"),
       "Btn: Button.bindings[0]: argument of Lamp.point_at wrong type: it takes an object, given an int"},
      {button(R"(@{"target": "Lamp", "component": "Animation", "handler": "play", "argument": "flash"})"),
       "Btn: Button.bindings[0]: Animation on \"Lamp\" has no clip \"flash\""},
      {"@" + button(R"({"target": "Lamp", "handler": "light"})", false),
       "Btn: Button: needs a BoxCollider on the same object to receive the pointer"},
      {R"(@{"type": "ActiveToggle"})", "Btn: ActiveToggle.target: must refer to an object"},
      {R"({"type": "Animation", @"default_clip": "open", "clips": [{"name": "shut", "tracks": []}]})",
       "Btn: Animation.default_clip: no clip named \"open\""},
      {R"({"type": "Animation",
           "clips": [{"name": "open", "tracks": [{"property": "alpha", @"path": "lid", "keys": [[0, 1]]}]}]})",
       "Btn: Animation.clips: clip \"open\": track path \"lid\" names no child"},
      {R"({"type": "Animation",
           "clips": [{"name": "shut", "tracks": []}, {"name": "open", "tracks": [{@"property": "size", "keys": [[0, 1]]}]}]})",
       "Btn: Animation.clips: clip \"open\": track 0: property: expected position, scale, rotation, alpha or sprite"},
      {button(R"(@{"target": "Lamp", "handler": "light", "argument": 2})"),
       "Btn: Button.bindings[0]: argument of Lamp.light not taken: it takes none, given an int"},
      {R"({"type": "Image",
           @"fill_amount": 1.5})", "Btn: Image.fill_amount: must be from 0 to 1, found 1.5"},
      {R"({"type": "Mask", @"size": [0, 10]})", "Btn: Mask.size: both sides must be above 0, found [0, 10]"},
      {R"({"type": "Mask", "back_sort": 3, @"front_sort": 3})",
       "Btn: Mask.front_sort: must be above back_sort (3), found 3: the mask clips nothing"},
      {R"({"type": "Mask", @"back_sort": 3000000000})", "Btn: Mask.back_sort: 3000000000 is outside an int's range"},
      {R"({"type": "Mask", "size": [1, 1], @"offset": [1e39, 0]})",
       "Btn: Mask.offset: expected [x, y], found [1e+39,0]"},
      {R"(@{"type": "BoxColider"})", "Btn: BoxColider: unknown component class \"BoxColider\" (did you mean BoxCollider?)"},
      {R"({"type": "BoxCollider", @"sise": [1, 1]})",
       "Btn: BoxCollider.sise: unknown field (did you mean size? fields: size, offset, overlap_only, moving)"},
      {R"({"type": "BoxCollider", "size": [10, 10]}, {"type": "Button", @"bindings": [{"target": "Lmp", "handler": "light"}]})",
       "Btn: Button.bindings: no node \"Lmp\" under the scene root (did you mean Lamp?)"},
      {R"({"type": "Property", @"clip_mc": "Lamp/blub"})",
       "Btn: Property.clip_mc: no node \"Lamp/blub\" under the scene root (did you mean Lamp/bulb?)"},
  };
  for (const auto& [components, message] : cases) {
    SCOPED_TRACE(components);
    const LoadResult r = check_panel(components);
    // Stops the test here if the count is wrong, since the next line reads problems[0].
    ASSERT_EQ(r.problems.size(), 1u) << all(r);
    // The whole line must match. For the ActiveToggle case it is "scene.json:5:36: Btn:
    // ActiveToggle.target: must refer to an object".
    EXPECT_EQ(r.problems[0].format(), "scene.json:" + marked_position(components) + ": " + message);
  }
}

}  // namespace
}  // namespace corv
