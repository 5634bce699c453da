/*
 * Checks how node templates, nested templates and repetitions in a scene file expand into plain
 * nodes, and how mistakes in them are reported. The first test walks a stored scene and recomputes
 * each expected name, position and size from the item's index. The others write a small scene file
 * to a temporary folder, load it and remove the folder. Each test gets its own scene and registry
 * through the fixture, which registers the engine's components before anything is loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/content/scene_loader.h"
#include "platform/scene/engine_components.h"
#include "platform/scene/property.h"
#include "platform/widgets/shapes.h"
#include "scene_fixture.h"

namespace corv {
namespace {

namespace fs = std::filesystem;

struct TemplateFixture : ::testing::Test {
  testing::SceneFixture fx;
  TemplateFixture() { register_engine_components(fx.registry); }
  LoadResult load(const std::string& dir) { return load_scene(*fx.scene, {dir}); }
};

std::string all_problems(const LoadResult& r) {
  std::string out;
  for (const auto& p : r.problems) out += p.format() + "\n";
  return out;
}

TEST_F(TemplateFixture, GridsAndTemplateInstancesExpandToTheExpectedNodes) {
  const LoadResult r = load(CORV_TEST_DATA "/templates");
  ASSERT_TRUE(r.problems.empty()) << all_problems(r);

  Node& board = fx.root().require("Board");
  // Two repetitions of 36 follow each other, so child i is a "b" node and child 36 + i the "h"
  // node with the same number. The count is asserted first because the loop dereferences children
  // by index.
  ASSERT_EQ(board.child_count(), 72u);
  for (int i = 0; i < 36; ++i) {
    SCOPED_TRACE(i);
    // The grid is six wide and fills row by row. For i = 7 both col and row are 1, which puts b8
    // at (-150, 150) and h8 at (-150, -500).
    const int col = i % 6, row = i / 6;
    Node& b = *board.child(static_cast<std::size_t>(i));
    Node& h = *board.child(static_cast<std::size_t>(36 + i));
    EXPECT_EQ(b.name, "b" + std::to_string(i + 1));
    EXPECT_EQ(h.name, "h" + std::to_string(i + 1));
    // The item at index 6, named b7, has a position of its own that replaces the computed one; the
    // matching "h" node keeps its place in the grid.
    const Vec3 expected_b = i == 6 ? Vec3{0, 0, 1} : Vec3{-250.0f + 100.0f * col, 250.0f - 100.0f * row, 0};
    EXPECT_EQ(b.local_position, expected_b);
    EXPECT_EQ(h.local_position, (Vec3{-250.0f + 100.0f * col, -400.0f - 100.0f * row, 0}));
    // Only b5, at index 4, is switched off: a change to one repeated item must not reach its
    // neighbours.
    EXPECT_EQ(b.active_self(), i != 4);
    EXPECT_EQ(b.sort_order, 2);
    // One collider and one shape each: entries merge by type with the template's.
    ASSERT_EQ(b.components().size(), 2u);
    auto* shape = b.get_component<RectShape>();
    // The width comes from the item's number, 1 for b1 up to 36 for b36, so the placeholder also
    // works inside a list and yields a number there.
    EXPECT_EQ(shape->size, (Vec2{static_cast<float>(i + 1), 5}));
    EXPECT_EQ(shape->fill, (Color{0xc0 / 255.0f, 0xa0 / 255.0f, 0x80 / 255.0f, 1}));
    EXPECT_EQ(b.get_component<BoxCollider>()->overlap_only, i == 6);
    EXPECT_EQ(b.get_component<BoxCollider>()->size, (Vec2{90, 90}));
    ASSERT_NE(b.find("glow"), nullptr);
    EXPECT_FALSE(b.find("glow")->active_self());
    // The nested template: its own key on top of its base, its fill merged into the base's shape.
    EXPECT_EQ(h.tag, "hole");
    EXPECT_EQ(h.components().size(), 2u);
    EXPECT_EQ(h.get_component<RectShape>()->fill, (Color{0, 0, 0, 1}));
    // The size survives although the fill was replaced: merging goes field by field and does not
    // swap the whole component.
    EXPECT_EQ(h.get_component<RectShape>()->size, (Vec2{90, 90}));
  }

  for (const char* box_name : {"box1", "box2"}) {
    SCOPED_TRACE(box_name);
    Node& box = fx.root().require(box_name);
    const bool first = std::string(box_name) == "box1";
    // Both boxes hold 105 repeated items; box1 has one more child, the "frame" checked below,
    // which comes after them at index 105.
    ASSERT_EQ(box.child_count(), first ? 106u : 105u);
    for (int k = 0; k < 105; ++k) {
      Node& pic = *box.child(static_cast<std::size_t>(k));
      EXPECT_EQ(pic.name, "item" + std::to_string(k));
      EXPECT_EQ(pic.tag, "pic" + std::to_string(k));
      // Fifteen columns and seven rows: k = 0 lies at (-7, 3), and k = 104 has column 14 and row
      // 6, so it lies at (7, -3).
      EXPECT_EQ(pic.local_position, (Vec3{-7.0f + static_cast<float>(k % 15), 3.0f - static_cast<float>(k / 15), 0}));
      // Item 0 is hidden and item 104 gets sort order 9 in box1 alone. Checking box2 as well shows
      // that such changes stay within one box.
      EXPECT_EQ(pic.active_self(), !(first && k == 0));
      EXPECT_EQ(pic.sort_order, first && k == 104 ? 9 : 0);
    }
    EXPECT_EQ(box.local_position, first ? (Vec3{0, -300, 0}) : Vec3{});
  }
  EXPECT_EQ(fx.root().require("box1").child(105)->name, "frame");
  EXPECT_EQ(fx.root().require("box1/item104").path(), "box1/item104");

  Node& single = fx.root().require("single");
  // This glow is active and tagged, while those under the board's "b" nodes are inactive.
  EXPECT_TRUE(single.require("glow").active_self());
  EXPECT_EQ(single.require("glow").tag, "lit");
}

// Children named by their bare number ("0", "1", ...), as the inventory box template needs: the
// name stays a text while other keys that are exactly "{n}" become the number.
TEST_F(TemplateFixture, RepetitionNamedByTheBareNumberKeepsTextNames) {
  const fs::path dir = fs::temp_directory_path() / ("corv_bare_names_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // Without "from" the numbering starts at 1, as in b1 above; here it starts at 0. "val" is
  // exactly the placeholder and becomes an int, while "pic{n}" has text around it and stays a
  // text.
  std::ofstream(dir / "scene.json") << R"({"root": {"children": [{"name": "box", "children": [
      {"repeat": {"name": "{n}", "from": 0, "count": 3},
       "components": [{"type": "Property", "val": "{n}", "id": "pic{n}"}]}]}]}})";
  const LoadResult r = load(dir.string());
  // Removed before the assertions, since a failing one leaves the function at once; the result
  // keeps its own problem texts.
  fs::remove_all(dir);
  // The root has no name in this scene and that is accepted, whereas a child without a name is a
  // problem.
  ASSERT_TRUE(r.problems.empty()) << all_problems(r);
  Node& box = fx.root().require("box");
  ASSERT_EQ(box.child_count(), 3u);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    Node& pic = *box.child(static_cast<std::size_t>(k));
    EXPECT_EQ(pic.name, std::to_string(k));
    // A numeric name is matched as a name and not taken for an index.
    EXPECT_EQ(box.find(std::to_string(k)), &pic);
    auto* property = pic.get_component<Property>();
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->val, k);
    EXPECT_EQ(property->id, "pic" + std::to_string(k));
  }
}

TEST_F(TemplateFixture, BrokenTemplatesAndRepetitionsAreReported) {
  // Pairs of whole scene text and expected fragment. In the "b4" case the repetition makes b1 to
  // b3, so the item named is one past the last. In the case of A and B the cycle runs through a
  // second template and is still found.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"root": {"children": [{"use": "Nope", "name": "a"}]}})", ": a: use: unknown template \"Nope\""},
      {R"({"templates": {"A": {"use": "B"}, "B": {"use": "A"}}, "root": {"children": [{"use": "A", "name": "x"}]}})",
       ": x: use: template \"A\" uses itself"},
      {R"({"templates": {"A": {"name": "a"}}, "root": {"children": [{"use": "A", "override": {"kid": {}}}]}})",
       ": a: override: no child \"kid\" to override"},
      // Without its template a node has none of the children an override or a reference is for.
      {R"({"templates": {"Label": {"name": "l", "children": [{"name": "text"}]}},
           "root": {"children": [{"use": "Lable", "name": "a", "override": {"text": {"active": false}, "text/x": {}}}]}})",
       ": a: use: unknown template \"Lable\" (did you mean Label?)"},
      {R"({"templates": {"Panel": {"name": "p", "children": [{"name": "glow"}]}}, "root": {"name": "Canvas", "children": [
           {"use": "Pannel", "name": "a"}, {"name": "b", "components": [{"type": "Property", "clip_mc": "a/glow"}]},
           {"name": "c", "components": [{"type": "Property", "clip_mc": "../a/glow/x"}]}]}})",
       ": a: use: unknown template \"Pannel\" (did you mean Panel?)"},
      {R"({"root": {"name": "Canvas", "children": [{"repeat": {"name": "b", "count": 2}}]}})",
       ": Canvas: repeat: \"name\" must be a text containing {n}"},
      {R"({"root": {"name": "Canvas", "children": [{"repeat": {"name": "b{n}", "count": -1}}]}})",
       ": Canvas: repeat: \"count\" must be an int from 0 to 10000"},
      {R"({"root": {"name": "Canvas", "children": [{"repeat": {"name": "b{n}", "count": 3, "colums": 2}}]}})",
       ": Canvas: repeat: unknown key \"colums\""},
      {R"({"root": {"name": "Canvas", "children": [{"repeat": {"name": "b{n}", "count": 3}, "items": {"b4": {}}}]}})",
       ": Canvas: items: no repeated item named \"b4\""},
      {R"({"root": {"name": "Canvas", "children": [{"repeat": {"name": "b{n}", "count": 2, "step": [1, 2, 3]}}]}})",
       ": Canvas: repeat: \"step\" must be [x, y]"},
      {R"({"templates": [], "root": {}})", ": -: templates: expected an object of named node templates"},
      {R"({"root": {"name": "Canvas", "children": [{"repeat": {"name": "b{n}", "count": 2}, "position": [5, 5]}]}})",
       ": Canvas: position: a repetition places its items by \"origin\" and \"step\""},
  };
  const fs::path dir = fs::temp_directory_path() / ("corv_templates_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    std::ofstream(dir / "scene.json") << text;
    fx.reset();
    const LoadResult r = load(dir.string());
    // Exactly one problem: a mistake must not bring further messages about children that are
    // absent only because of it.
    ASSERT_EQ(r.problems.size(), 1u) << all_problems(r);
    EXPECT_NE(r.problems[0].format().find(expected), std::string::npos) << all_problems(r);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace corv
