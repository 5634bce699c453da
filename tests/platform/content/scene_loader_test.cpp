/*
 * Loads scene folders, some stored with the tests and some written on the spot, and checks either
 * the nodes, components and references that come out or the problems that are reported. A probe
 * component with numbers, texts, vectors, colours, references and assets is registered next to the
 * engine's own components, so that one load exercises many conversions. Registration happens in
 * the fixture's constructor, before a load, because scene text names components and fields by
 * their registered strings. The last tests drive the asset library directly, without a scene, for
 * path checks and sprite caching.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/content/assets.h"
#include "platform/content/scene_loader.h"
#include "platform/scene/engine_components.h"
#include "platform/widgets/shapes.h"
#include "scene_fixture.h"

namespace corv {
namespace {

namespace fs = std::filesystem;

enum class ProbeMode { slow, fast };
// The texts given here are the spellings a scene may use, and they appear in this order in the
// message for a bad value: expected one of "slow", "fast".
CORV_ENUM_NAMES(ProbeMode, {"slow", ProbeMode::slow}, {"fast", ProbeMode::fast})

// A component with one field of every kind the scene format knows.
class Probe : public Component {
 public:
  Node* target = nullptr;
  Node* self = nullptr;
  // Starts as a non-null address, so a loader that merely skipped a null would leave 1 behind and
  // fail the test; the pointer is compared but never followed.
  Node* nothing = reinterpret_cast<Node*>(1);  // must be cleared by null
  BoxCollider* box = nullptr;
  RectShape* shape = nullptr;
  int count = 0;
  float ratio = 0;
  bool flag = false;
  std::string label;
  Vec2 offset;
  Vec3 turn;
  Color tint;
  std::vector<int> numbers;
  std::vector<Node*> nodes;
  // Three sprites, because the stored scene reads a size in three ways: from SVG width and height,
  // from a PNG header and from an SVG viewBox.
  SpriteRef art, icon, outline;
  SoundRef click;
  // Starts at the value the stored scene does not use, so finding fast after the load shows that
  // the text was converted.
  ProbeMode mode = ProbeMode::slow;
};

// Ties each scene key to a member pointer, whose type decides which JSON the loader accepts. A
// member left out here would be reported as an unknown field when a scene names it.
void register_probe(ComponentRegistry& r) {
  r.add<Probe>("Probe")
      .field("target", &Probe::target)
      .field("self", &Probe::self)
      .field("nothing", &Probe::nothing)
      .field("box", &Probe::box)
      .field("shape", &Probe::shape)
      .field("count", &Probe::count)
      .field("ratio", &Probe::ratio)
      .field("flag", &Probe::flag)
      .field("label", &Probe::label)
      .field("offset", &Probe::offset)
      .field("turn", &Probe::turn)
      .field("tint", &Probe::tint)
      .field("numbers", &Probe::numbers)
      .field("nodes", &Probe::nodes)
      .field("art", &Probe::art)
      .field("icon", &Probe::icon)
      .field("outline", &Probe::outline)
      .field("click", &Probe::click)
      .field("mode", &Probe::mode);
}

struct LoaderFixture : ::testing::Test {
  testing::SceneFixture fx;
  // Both registrations must come before the first load, since a component class missing from the
  // registry is reported as unknown.
  LoaderFixture() {
    register_engine_components(fx.registry);
    register_probe(fx.registry);
  }
  LoadResult load(const std::string& dir) { return load_scene(*fx.scene, {dir}); }
};

// Joins the problems into one text for assertion messages, marking those that are not errors,
// because a warning also counts in the problem list.
std::string all_problems(const LoadResult& r) {
  std::string out;
  for (const auto& p : r.problems) out += p.format() + (p.error ? "" : " (warning)") + "\n";
  return out;
}

// A throw-away content folder.
struct TempContent {
  // The tag keeps two folders of one test apart and the process id keeps parallel test processes
  // apart. Two live objects with the same tag would share a folder, and the second constructor
  // would empty it.
  fs::path dir;
  explicit TempContent(const std::string& tag) {
    dir = fs::temp_directory_path() / ("corv_" + tag + "_" + std::to_string(::getpid()));
    // Clears anything left under the same name by a run that ended before its destructor, so that
    // old files cannot satisfy a lookup.
    fs::remove_all(dir);
    fs::create_directories(dir / "art");
    // Gives every folder one valid sprite of 10 by 10 pixels, which the path tests below rely on.
    write("art/box.svg", "<svg width=\"10\" height=\"10\"></svg>");
  }
  ~TempContent() { fs::remove_all(dir); }
  void write(const std::string& name, const std::string& text) const {
    fs::create_directories((dir / name).parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // text is on disk before a load reads it. Binary mode leaves line ends as given.
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  std::string str() const { return dir.string(); }
};

TEST_F(LoaderFixture, FixtureSceneLoadsEveryNodeTransformFieldAndReference) {
  const LoadResult r = load(CORV_TEST_DATA "/loader_basic");
  // Stricter than ok(), which stays true when there are only warnings. It is an assertion because
  // the checks below make no sense on a partly loaded tree.
  ASSERT_TRUE(r.problems.empty()) << all_problems(r);

  Node& root = fx.root();
  EXPECT_EQ(root.name, "Canvas");
  ASSERT_EQ(root.child_count(), 1u);
  Node* room = root.find("Room");
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->local_position, (Vec3{10, 20, 0}));
  EXPECT_EQ(room->local_scale, (Vec3{2, 3, 1}));
  EXPECT_EQ(room->local_rotation, (Vec3{0, 0, 45}));
  EXPECT_EQ(room->sort_order, 4);
  EXPECT_EQ(room->tag, "wall");
  // A colour byte is divided by 255, so an alpha byte of 128 becomes about 0.502.
  EXPECT_EQ(room->color, (Color{1, 0, 0, 128 / 255.0f}));
  EXPECT_TRUE(room->active_self());

  Node* door = root.find("Room/Door");
  ASSERT_NE(door, nullptr);
  // Paths start below the scene root, so the root's own name, Canvas, does not appear.
  EXPECT_EQ(door->path(), "Room/Door");
  EXPECT_FALSE(door->active_self());
  EXPECT_EQ(door->local_position, (Vec3{1, 2, 3}));
  EXPECT_EQ(door->local_rotation, (Vec3{0, 90, 10}));
  EXPECT_EQ(door->color, (Color{0, 0.5f, 1, 1}));
  auto* box = door->get_component<BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->size, (Vec2{200, 80}));
  EXPECT_EQ(box->offset, (Vec2{5, -5}));
  EXPECT_TRUE(box->overlap_only);
  EXPECT_TRUE(box->moving());
  EXPECT_TRUE(box->enabled());
  auto* rect = door->get_component<RectShape>();
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->size, (Vec2{20, 8}));
  EXPECT_EQ(rect->fill, (Color{0x20 / 255.0f, 0x30 / 255.0f, 0x40 / 255.0f, 1}));
  // Switched off in the scene, yet get_component still returns it: a disabled component remains
  // attached and can be looked up.
  EXPECT_FALSE(rect->enabled());
  EXPECT_EQ(rect->class_name(), "RectShape");

  auto* on_root = root.get_component<Probe>();
  ASSERT_NE(on_root, nullptr);
  // The component sits on the root and refers to a node two levels down, so the target must exist
  // by the time the reference is resolved.
  EXPECT_EQ(on_root->target, door);
  EXPECT_EQ(on_root->count, 3);

  Node* lock = root.find("Room/Lock");
  ASSERT_NE(lock, nullptr);
  auto* p = lock->get_component<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->target, door);
  EXPECT_EQ(p->self, lock);
  EXPECT_EQ(p->nothing, nullptr);
  // Component references end at the very object attached to the door, not at an equal one, hence
  // the comparison of pointers.
  EXPECT_EQ(p->box, box);
  EXPECT_EQ(p->shape, rect);
  EXPECT_FLOAT_EQ(p->ratio, 0.25f);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->label, "seven");
  EXPECT_EQ(p->offset, (Vec2{1.5f, -2}));
  EXPECT_EQ(p->turn, (Vec3{0, 0, 90}));
  EXPECT_EQ(p->tint, (Color{0, 1, 0, 1}));
  EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
  // A null inside the list keeps its place as a null entry instead of being dropped, so later
  // indices do not shift.
  EXPECT_EQ(p->nodes, (std::vector<Node*>{room, door, nullptr}));
  EXPECT_EQ(p->mode, ProbeMode::fast);
  EXPECT_EQ(p->click.path, "sounds/click.wav");

  // Sprites: SVG width/height with import settings; PNG header with the file's default
  // pixels per unit; SVG in percent falls back to its viewBox.
  ASSERT_TRUE(p->art);
  EXPECT_EQ(p->art.path(), "art/box.svg");
  EXPECT_EQ(p->art.asset->pixel_width, 200);
  EXPECT_EQ(p->art.asset->pixel_height, 80);
  // Size in units is pixels divided by pixels per unit: 200 / 100 = 2 and 80 / 100 = 0.8.
  EXPECT_EQ(p->art.asset->size_units(), (Vec2{2, 0.8f}));
  EXPECT_EQ(p->art.asset->pivot, (Vec2{0.5f, 0}));
  ASSERT_TRUE(p->icon);
  EXPECT_EQ(p->icon.path(), "art/dot.png");
  EXPECT_EQ(p->icon.asset->pixel_width, 30);
  EXPECT_EQ(p->icon.asset->pixel_height, 50);
  // Here 30 pixels give 15 units and 50 give 25, so the default in force is 2 pixels per unit.
  EXPECT_EQ(p->icon.asset->size_units(), (Vec2{15, 25}));
  ASSERT_TRUE(p->outline);
  EXPECT_EQ(p->outline.asset->pixel_width, 120);
  EXPECT_EQ(p->outline.asset->pixel_height, 60);
}

TEST_F(LoaderFixture, CopiedSubtreeReferencesPointIntoTheCopy) {
  ASSERT_TRUE(load(CORV_TEST_DATA "/loader_basic").ok());
  Node& room = fx.root().require("Room");
  Node& copy = fx.scene->instantiate(room, fx.root());
  auto* p = copy.require("Lock").get_component<Probe>();
  ASSERT_NE(p, nullptr);
  // Looked up below the copy, because a path from the scene root could lead to the original door.
  Node& door_copy = copy.require("Door");
  EXPECT_EQ(p->target, &door_copy);
  EXPECT_EQ(p->box, door_copy.get_component<BoxCollider>());
  EXPECT_EQ(p->shape, door_copy.get_component<RectShape>());
  // The copied subtree's own root is remapped as well: the entry that pointed to the room now
  // points to the copy, and the null stays null.
  EXPECT_EQ(p->nodes, (std::vector<Node*>{&copy, &door_copy, nullptr}));
  // A reference outside the copied subtree stays where it was.
  auto* on_root = fx.root().get_component<Probe>();
  EXPECT_EQ(on_root->target, &room.require("Door"));
}

struct BrokenCase {
  const char* what;
  const char* children;                 // the root's "children" list
  // The number of problems must match exactly, but each text need only occur somewhere in the
  // formatted problem, so a long message may be cut short here.
  std::vector<const char*> expected;    // fragments, one per problem, in order
};

TEST_F(LoaderFixture, BrokenScenesListEveryProblemPrecisely) {
  const BrokenCase cases[] = {
      {"unknown component", R"([{"name": "A", "components": [{"type": "BoxColider"}]}])",
       {": A: BoxColider: unknown component class \"BoxColider\" (did you mean BoxCollider?)"}},
      {"component without type", R"([{"name": "A", "components": [{"size": [1, 1]}]}])",
       {": A: components[0]: a component needs a \"type\" text"}},
      {"unknown field", R"([{"name": "A", "components": [{"type": "BoxCollider", "sise": [1, 2]}]}])",
       {": A: BoxCollider.sise: unknown field (did you mean size? fields: size, offset, overlap_only, moving)"}},
      {"wrong vector", R"([{"name": "A", "components": [{"type": "BoxCollider", "size": "big"}]}])",
       {": A: BoxCollider.size: expected [x, y], found \"big\""}},
      {"float for int", R"([{"name": "A", "components": [{"type": "Probe", "count": 1.5}]}])",
       {": A: Probe.count: expected an int, found 1.5"}},
      {"bad list element", R"([{"name": "A", "components": [{"type": "Probe", "numbers": [1, "x"]}]}])",
       {": A: Probe.numbers: expected an int, found \"x\""}},
      {"bad enabled", R"([{"name": "A", "components": [{"type": "Probe", "enabled": 1}]}])",
       {": A: Probe.enabled: expected true or false, found 1"}},
      {"bad colour", R"([{"name": "A", "color": "#12345"}])",
       {": A: color: expected a colour"}},
      {"bad enum", R"([{"name": "A", "components": [{"type": "Probe", "mode": "medium"}]}])",
       {": A: Probe.mode: expected one of \"slow\", \"fast\", found \"medium\""}},
      {"dangling path", R"([{"name": "A", "components": [{"type": "Probe", "target": "A/B"}]}])",
       {": A: Probe.target: no node \"A/B\" under the scene root"}},
      {"dangling relative", R"([{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "target": "../../../x"}]}]}])",
       {": A/B: Probe.target: no node \"../../../x\" from \"A/B\""}},
      {"component missing", R"([{"name": "A", "components": [{"type": "Probe", "box": "A"}]}])",
       {": A: Probe.box: \"A\" has no component of the field's class"}},
      {"component of other type", R"([{"name": "A", "components": [{"type": "BoxCollider"}, {"type": "Probe", "box": {"node": "A", "type": "RectShape"}}]}])",
       {": A: Probe.box: \"A\" has no component RectShape"}},
      {"missing sprite", R"([{"name": "A", "components": [{"type": "Probe", "art": "art/none.svg"}]}])",
       {": A: Probe.art: missing sprite file \"art/none.svg\""}},
      {"escaping sprite", R"([{"name": "A", "components": [{"type": "Probe", "art": "../art/box.svg"}]}])",
       {": A: Probe.art: sprite path \"../art/box.svg\" is absolute or leaves the content folder"}},
      {"absolute sound", R"([{"name": "A", "components": [{"type": "Probe", "click": "/etc/passwd"}]}])",
       {": A: Probe.click: sound path \"/etc/passwd\" is absolute or leaves the content folder"}},
      {"unreadable sprite", R"([{"name": "A", "components": [{"type": "Probe", "icon": "art/bad.png"}]}])",
       {": A: Probe.icon: cannot read the size of sprite \"art/bad.png\""}},
      {"unknown node key", R"([{"name": "A", "positon": [1, 2]}])", {": A: positon: unknown node key (did you mean position?)"}},
      {"nameless node", R"([{"position": [1, 2]}])", {": [0]: name: a node needs a name"}},
      {"bad rotation", R"([{"name": "A", "rotation": [1]}])",
       {": A: rotation: expected [x, y] or [x, y, z], found [1]"}},
      {"duplicate names", R"([{"name": "A"}, {"name": "A"}])",
       {": Canvas: -: duplicate child name \"A\": paths find only the first"}},
      {"every problem of one file, loading goes on",
       R"([{"name": "A", "sort": "top", "components": [{"type": "Nope"}, {"type": "BoxCollider", "size": [1]}]},
           {"name": "B", "components": [{"type": "Probe", "target": "C", "self": "."}]}])",
       {": A: sort: expected an int", ": A: Nope: unknown component class",
        ": A: BoxCollider.size: expected [x, y]", ": B: Probe.target: no node \"C\""}},
  };
  // The cases share one fixture, so each iteration makes a new folder and resets the scene; the
  // folder is deleted when the iteration ends.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempContent content("broken");
    // Present but without a PNG header, so that the "unreadable sprite" case fails on reading the
    // size and not on a missing file.
    content.write("art/bad.png", "not a png at all, just text");
    // Splices the case's child list into a scene whose root is Canvas. Paths in the messages leave
    // that name out, but a problem of the root itself is reported under it.
    content.write("scene.json", std::string("{\"root\": {\"name\": \"Canvas\", \"children\": ") + c.children + "}}");
    fx.reset();
    const LoadResult r = load(content.str());
    // Must stop the test on a mismatch, because the loop below indexes the problems by the number
    // of expected texts.
    ASSERT_EQ(r.problems.size(), c.expected.size()) << all_problems(r);
    for (std::size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_NE(r.problems[i].format().find(c.expected[i]), std::string::npos) << all_problems(r);
    // A repeated sibling name is the one case that yields a warning, so ok() stays true there. The
    // case is recognised by its description, so renaming it means changing this line too.
    const bool only_warnings = std::string(c.what) == "duplicate names";
    EXPECT_EQ(r.ok(), only_warnings);
  }
  // Loading continued past the problems: B and its good reference exist.
  Node* b = fx.root().find("B");
  ASSERT_NE(b, nullptr);
  // In the same component "target" failed to resolve, yet "self" was still set; the path "." means
  // the node that holds the component.
  EXPECT_EQ(b->get_component<Probe>()->self, b);
}

TEST_F(LoaderFixture, FileLevelProblems) {
  // Pairs of whole file text and expected fragment. In the first, the reported position 2:21 is
  // that of the closing brace on the second line, where another key had to follow the comma.
  const std::pair<const char*, const char*> cases[] = {
      {"{ \"root\": {\n  \"name\": \"Canvas\", } ", "scene.json:2:21: -: -: invalid JSON: syntax error while parsing object key"},
      {"[1, 2]", ": -: -: the scene file must hold a JSON object"},
      {"{\"name\": \"x\"}", ": -: name: unknown key of the scene file"},
      {"{}", ": -: root: the scene file needs a \"root\" node object"},
      {"{\"root\": {}, \"sprites\": {\"art/box.svg\": {\"ppu\": 0}}}", ": -: sprites.art/box.svg: ppu: expected a positive number"},
      {"{\"root\": {}, \"sprites\": {\"art/gone.svg\": {}}}", ": -: sprites.art/gone.svg: missing sprite file"},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    TempContent content("file");
    content.write("scene.json", text);
    fx.reset();
    const LoadResult r = load(content.str());
    EXPECT_FALSE(r.ok());
    ASSERT_FALSE(r.problems.empty());
    // Compares only the first problem, since a text may have more: the one holding just a "name"
    // key lacks a root as well.
    EXPECT_NE(r.problems[0].format().find(expected), std::string::npos) << all_problems(r);
  }
  fx.reset();
  const LoadResult missing = load("/nonexistent/corvanth/content");
  ASSERT_EQ(missing.problems.size(), 1u);
  EXPECT_NE(missing.problems[0].format().find(": -: -: cannot read the scene file"), std::string::npos);
}

TEST(AssetLibraryTest, NormaliseKeepsPathsInsideTheContentFolder) {
  TempContent content("assets");
  TempContent outside("outside");
  outside.write("secret.svg", "<svg width=\"1\" height=\"1\"/>");
  // Sets up links of both sorts: "out" and "leak.svg" lead outside the content folder, "inner" and
  // "alias.svg" stay within it. Deleting the folders afterwards removes the links themselves and
  // does not follow them.
  fs::create_directory_symlink(outside.dir, content.dir / "out");
  fs::create_directory_symlink(content.dir / "art", content.dir / "inner");
  fs::create_symlink(outside.dir / "secret.svg", content.dir / "art" / "leak.svg");
  fs::create_symlink(content.dir / "art" / "box.svg", content.dir / "art" / "alias.svg");
  AssetLibrary lib(content.str());
  // An empty optional means the path is refused. An accepted path loses "." parts and doubled
  // slashes but keeps the names of links, so "inner/box.svg" does not turn into "art/box.svg". A
  // ".." is refused even where the result would stay inside, as in "art/../art/box.svg".
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"art/box.svg", "art/box.svg"},
      {"./art//box.svg", "art/box.svg"},
      {"inner/box.svg", "inner/box.svg"},
      {"art/../art/box.svg", std::nullopt},
      {"../outside/secret.svg", std::nullopt},
      {"/etc/passwd", std::nullopt},
      {"out/secret.svg", std::nullopt},
      {"art/leak.svg", std::nullopt},
      {"inner/leak.svg", std::nullopt},
      {"art/alias.svg", "art/alias.svg"},
      {"out", std::nullopt},
      {"art\\..\\..\\x", std::nullopt},
      {"", std::nullopt},
      {".", std::nullopt},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(lib.normalise(path), expected) << path;
  EXPECT_TRUE(lib.exists("art/box.svg"));
  // A folder does not count as an existing asset, although its path is inside the content folder.
  EXPECT_FALSE(lib.exists("art"));
}

TEST(AssetLibraryTest, AFolderTurnedIntoALinkOutsideIsRefusedOnceFoldersAreForgotten) {
  TempContent content("assets");
  TempContent outside("outside");
  // The outside folder holds a file of the same name, so the later refusal is due to where the
  // file lies and not to its absence.
  outside.write("box.svg", "<svg width=\"1\" height=\"1\"/>");
  AssetLibrary lib(content.str());
  EXPECT_EQ(lib.normalise("art/box.svg"), "art/box.svg");
  fs::remove_all(content.dir / "art");
  fs::create_directory_symlink(outside.dir, content.dir / "art");
  lib.forget_folders();  // as the next load of the scene does
  EXPECT_EQ(lib.normalise("art/box.svg"), std::nullopt);
}

TEST(AssetLibraryTest, SpritesAreCachedAndTakeImportSettings) {
  AssetLibrary lib(CORV_TEST_DATA "/loader_basic");
  // Set before the first request, because the sprite takes its pixels per unit from here when no
  // import settings are defined.
  lib.default_pixels_per_unit = 10;
  std::string error;
  auto first = lib.sprite("art/dot.png", error);
  ASSERT_NE(first, nullptr) << error;
  EXPECT_EQ(first->pixels_per_unit, 10);
  // Compares pointers: a second request hands out the same asset object.
  EXPECT_EQ(lib.sprite("art/dot.png", error), first);
  // New settings must win over the asset that is already cached, so the next request has to give 5
  // and not 10.
  lib.define_sprite("art/dot.png", 5, {0, 1});
  auto redefined = lib.sprite("art/dot.png", error);
  EXPECT_EQ(redefined->pixels_per_unit, 5);
  // The image has 30 by 50 pixels, which at 5 per unit is 6 by 10 units. The rectangle starts at
  // minus pivot times size, so the pivot (0, 1) gives x = 0 and y = -10.
  EXPECT_EQ(redefined->local_rect(), (Rect{0, -10, 6, 10}));
  EXPECT_EQ(lib.sprite("art/none.png", error), nullptr);
  EXPECT_EQ(error, "missing sprite file \"art/none.png\"");
}

}  // namespace
}  // namespace corv
