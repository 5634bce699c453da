// Problems point at the line and column of the scene file where the offending key stands, through
// templates and repetitions; one mistake in a template is one line, counting its instances.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "bounded_child.h"
#include "platform/base/json.h"
#include "platform/content/content_check.h"
#include "platform/content/scene_loader.h"
#include "platform/content/source_positions.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine_components.h"

namespace corv {
namespace {

namespace fs = std::filesystem;

// Runs the content check on a scene text and returns the formatted problems in the order reported.
// The check needs a folder on disk, so the text is written to one that is removed again before
// returning.
std::vector<std::string> check_lines(const std::string& scene) {
  const fs::path dir = fs::temp_directory_path() / ("corv_positions_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "scene.json") << scene;
  ComponentRegistry registry;
  register_engine_components(registry);
  const LoadResult r = check_content(dir.string(), registry);
  fs::remove_all(dir);
  std::vector<std::string> lines;
  for (const auto& p : r.problems) lines.push_back(p.format());
  return lines;
}

// Lines and columns count from 1, and a position is that of a key's opening quote or an element's
// first character. Columns count characters, not bytes: "after" is at 23 only if the "é" before it
// counts once. The "name" inside the comment, at column 16, must be passed over in favour of the
// one at 29.
TEST(SourcePositions, KeysAndElementsAreFoundByPointerPastCommentsAndEscapes) {
  const std::string text =
      "// a comment with { and \"\n"
      "{ \"root\": { /* \"name\": 1 */ \"name\": \"Ä\",\n"
      "    \"a/b\": [ 1, {\"x~\": 2} ],\n"
      "  \"esc\\u0041pe\": \"é\", \"after\": true } }";
  const SourcePositions at = SourcePositions::scan(text);
  const std::pair<const char*, SourcePos> cases[] = {
      {"/root", {2, 3}},        {"/root/name", {2, 29}},   {"/root/a~1b", {3, 5}},
      {"/root/a~1b/0", {3, 14}}, {"/root/a~1b/1", {3, 17}}, {"/root/a~1b/1/x~0", {3, 18}},
      {"/root/escApe", {4, 3}},  {"/root/after", {4, 23}},
  };
  for (const auto& [pointer, expected] : cases) {
    SCOPED_TRACE(pointer);
    const SourcePos* p = at.find(pointer);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->line, expected.line);
    EXPECT_EQ(p->column, expected.column);
  }
  // A text value has no elements, so asking below it gives null and not the position of its
  // parent.
  EXPECT_EQ(at.find("/root/name/0"), nullptr);
}

TEST(SourcePositions, CommentsEndAndTheTextStartsAsTheReaderSays) {
  using namespace std::string_literals;
  const struct {
    // A std::string and not a char pointer, because one case has a NUL byte in the middle, which
    // would otherwise end the text there.
    std::string text;
    const char* pointer;
    SourcePos expected;
  } cases[] = {
      {"{\"a\": 1, // note\r\"b\": 2}", "/b", {1, 18}},      // a lone carriage return ends a comment
      {"{\"a\": 1, // note\0\"b\": 2}"s, "/b", {1, 18}},     // and so does a NUL byte
      {"{\"a\": 1, // note\r\n\"b\": 2}", "/b", {2, 1}},
      {"{/* x **/\"a\": 1}", "/a", {1, 10}},
      {"\xEF\xBB\xBF{\"a\": [true, null]}", "/a", {1, 2}},  // a byte order mark is no character
      {"\xEF\xBB\xBF{\"a\": [true, null]}", "/a/1", {1, 14}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_NO_THROW(parse_json_with_comments(c.text)) << "the reader accepts it";
    const SourcePositions at = SourcePositions::scan(c.text);
    const SourcePos* p = at.find(c.pointer);
    ASSERT_NE(p, nullptr) << c.pointer;
    EXPECT_EQ(p->line, c.expected.line);
    EXPECT_EQ(p->column, c.expected.column);
  }
}

TEST(SourcePositions, ATextTheReaderRefusesEndsTheScanKeepingWhatCameBefore) {
  // Each text breaks off or goes wrong after at least one complete entry, whose position must
  // still be found. The last nests 100,000 lists, so it also tries the scan on extreme depth.
  const struct {
    std::string text;
    const char* kept;  // a pointer found before the fault
  } cases[] = {
      {"{\"a\": 1, \"b\": [2, }", "/b/0"},  // what the scanner saw when out of step with the reader
      {"{\"a\": 1, \"b\": [2 3]}", "/b/0"},
      {"{\"a\": 1, \"b\" 2}", "/a"},
      {"{\"a\": 1, \"b\": 2,}", "/b"},
      {"[1, /* open", "/0"},
      {"[1, \"open", "/0"},
      {"[1, \"\\u12\"]", "/0"},
      {"[1, / 2]", "/0"},
      {std::string(100000, '[') + "1", "/0/0/0"},
  };
  for (const auto& c : cases) {
    // Cut to 40 characters, because the deeply nested text would flood the message.
    SCOPED_TRACE(c.text.substr(0, 40));
    ASSERT_ANY_THROW(parse_json_with_comments(c.text));
    // Run under bounds first, so that a scan that does not end fails the test instead of hanging
    // it. That result is discarded, hence the second scan below.
    ASSERT_TRUE(testing::ends_within_bounds([&] { SourcePositions::scan(c.text); })) << "the scan never ends";
    EXPECT_NE(SourcePositions::scan(c.text).find(c.kept), nullptr) << c.kept;
  }
}

TEST(SourcePositions, MemoryStaysLinearInTheTextHoweverLongThePointers) {
  // 64 KB: a key of 32,000 characters holding 16,000 elements, whose pointers add up to 512 MB.
  const std::string key(32000, 'k');
  std::string text = "{\"" + key + "\": [0";
  // Adds 15,999 elements to the 0 already there, so the indices run from 0 to 15999.
  for (int i = 1; i < 16000; ++i) text += ",0";
  text += "]}";
  // The limit is a quarter of the 512 MB that storing each full pointer would take, so such a
  // scheme cannot pass.
  ASSERT_TRUE(testing::ends_within_bounds([&] { SourcePositions::scan(text); }, /*extra_mb=*/128))
      << "the scan holds more than 128 MB";
  const SourcePositions at = SourcePositions::scan(text);
  const SourcePos* last = at.find("/" + key + "/15999");
  ASSERT_NE(last, nullptr);
  // The text is one line of plain ASCII, so a column equals a byte position. After the last
  // element come only "]" and "}", which puts it two before the end.
  EXPECT_EQ(last->column, static_cast<int>(text.size()) - 2);
  EXPECT_EQ(at.find("/" + key + "/16000"), nullptr);
}

TEST(SourcePositions, AMistakeInATemplateIsOneLineAtTheTemplate) {
  // The expected positions depend on the exact layout of this text; adding a space or a line here
  // moves them.
  const std::string scene = R"({
  "templates": {
    "Tile": { "name": "tile",
      "components": [ { "type": "BoxCollider", "sise": [1, 1] } ],
      "children": [ { "name": "glow", "components": [ { "type": "Property", "clip_mc": "./nope" } ] } ] },
    "Loop": { "name": "loop", "children": [ { "use": "Loop" } ] }
  },
  "root": { "name": "Canvas", "children": [
    { "repeat": { "use": "Tile", "name": "b{n}", "count": 9 },
      "components": [ { "type": "RectShape", "fill": "#12" } ] },
    { "use": "Tile", "name": "extra", "components": [ { "type": "BoxCollider", "sise": [2, 2] } ] },
    { "use": "Loop" }, { "use": "Loop", "name": "loop2" },
    { "use": "Tiel", "name": "typo" }
  ] }
})";
  EXPECT_EQ(check_lines(scene),
            (std::vector<std::string>{
                "scene.json:13:7: typo: use: unknown template \"Tiel\" (did you mean Tile?)",
                "scene.json:4:48: b1: BoxCollider.sise: unknown field (did you mean size? fields: size, offset, "
                "overlap_only, moving) (template \"Tile\", 9 instances)",
                "scene.json:10:46: b1: RectShape.fill: expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a] "
                "in 0..1, found \"#12\" (9 instances)",
                // The instance's own key replaces the template's: its problem is its own.
                "scene.json:11:80: extra: BoxCollider.sise: unknown field (did you mean size? fields: size, offset, "
                "overlap_only, moving)",
                "scene.json:6:47: loop/loop: use: template \"Loop\" uses itself (template \"Loop\", 2 instances)",
                "scene.json:5:77: b1/glow: Property.clip_mc: no node \"./nope\" from \"b1/glow\" (template \"Tile\", "
                "10 instances)",
            }));
}

// The problems of loading `scene` with or without source positions, formatted.
std::vector<std::string> load_lines(const std::string& scene, bool positions) {
  // A folder name different from that of check_lines, so the two helpers do not touch each other's
  // files.
  const fs::path dir = fs::temp_directory_path() / ("corv_unplaced_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "scene.json") << scene;
  ComponentRegistry registry;
  register_engine_components(registry);
  // The scene gets a pointer to the registry, so the registry is declared first and destroyed
  // last.
  Scene loaded({}, &registry);
  LoadOptions options;
  options.content_dir = dir.string();
  options.source_positions = positions;
  const LoadResult r = load_scene(loaded, options);
  fs::remove_all(dir);
  std::vector<std::string> lines;
  for (const auto& p : r.problems) lines.push_back(p.format());
  return lines;
}

TEST(SourcePositions, WithoutThemTheSameProblemsAreReportedUnplaced) {
  const std::string scene = R"({"templates": {"Tile": {"name": "tile", "components": [{"type": "BoxCollider", "sise": [1, 1]}]}},
"root": {"name": "Canvas", "children": [{"use": "Tile", "name": "a"}, {"use": "Tile", "name": "b"},
  {"name": "c", "colour": 1}]}})";
  // A plain load lists each instance separately, so the one mistake at 1:80 appears for both a and
  // b, with the template named but no count. The content check folds such lines into one.
  EXPECT_EQ(load_lines(scene, true),
            (std::vector<std::string>{
                "scene.json:1:80: a: BoxCollider.sise: unknown field (did you mean size? fields: size, offset, "
                "overlap_only, moving) (template \"Tile\")",
                "scene.json:1:80: b: BoxCollider.sise: unknown field (did you mean size? fields: size, offset, "
                "overlap_only, moving) (template \"Tile\")",
                "scene.json:3:17: c: colour: unknown node key (did you mean color?)",
            }));
  // Without positions the note about the template goes as well, but the file name, the node paths,
  // the messages and their order stay the same.
  EXPECT_EQ(load_lines(scene, false),
            (std::vector<std::string>{
                "scene.json: a: BoxCollider.sise: unknown field (did you mean size? fields: size, offset, "
                "overlap_only, moving)",
                "scene.json: b: BoxCollider.sise: unknown field (did you mean size? fields: size, offset, "
                "overlap_only, moving)",
                "scene.json: c: colour: unknown node key (did you mean color?)",
            }));
}

TEST(SourcePositions, AProblemInASceneWithACommentEndingInACarriageReturnIsPlaced) {
  // The reader ends the comment at the \r; a scanner that read on to the \n lost its place in the
  // children list and never ended.
  const std::string scene =
      "{\"root\": {\"name\": \"room\", \"children\": [ // the door\r{\"name\": \"door\"}],\n"
      "  \"components\": [{\"type\": \"Nope\"}]}}\n";
  // The bounded run comes first, because a scan that did not end would otherwise block the direct
  // call below.
  ASSERT_TRUE(testing::ends_within_bounds([&] { check_lines(scene); })) << "the check never ends";
  EXPECT_EQ(check_lines(scene),
            std::vector<std::string>{"scene.json:2:18: room: Nope: unknown component class \"Nope\""});
}

}  // namespace
}  // namespace corv
