// tools/extract_strings.py: moves a scene's texts into strings/en.json and leaves the scene naming
// them, so that the game shows the same texts; running it again changes nothing, and a text changed in
// the scene after it ran replaces its table entry and is listed.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "binary_run.h"
#include "platform/base/log.h"
#include "platform/content/assets.h"
#include "platform/content/scene_loader.h"
#include "platform/content/settings.h"
#include "platform/content/string_table.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine_components.h"
#include "platform/scene/scene.h"
#include "platform/widgets/text_label.h"

namespace corv::testing {
namespace {

namespace fs = std::filesystem;

// In a raw string the backslashes reach the file as written, so it is JSON that reads \" and \n.
// Sign has its text in the template, the door sets its own over the template's, the panel's child
// takes the name "label" from its template, and the repeat makes d0, d1 and d2.
constexpr const char* kScene = R"(// A scene with texts in the places a scene file has them.
{
  "templates": {
    "Label": { "name": "label", "components": [ { "type": "Text", "text": "" } ] },
    "Sign": { "name": "sign", "components": [ { "type": "Text", "text": "Keep out" } ] }
  },
  "root": { "name": "Canvas", "children": [
    /* a text with quotes and a line break */
    { "name": "note", "components": [ { "type": "Text", "text": "\"Mind\" the\nstep" } ] },
    { "use": "Sign" },
    { "use": "Label", "name": "door", "override": {}, "components": [ { "type": "Text", "text": "Door" } ] },
    { "name": "panel", "children": [ { "use": "Label", "components": [ { "type": "Text", "text": "Panel" } ] } ] },
    { "name": "wheel", "children": [ { "repeat": { "use": "Label", "name": "d{n}", "from": 0, "count": 3 },
                                       "items": { "d0": { "components": [ { "type": "Text", "text": "zero" } ] },
                                                  "d1": { "components": [ { "type": "Text", "text": "1" } ] } } } ] },
    { "name": "seal", "components": [ { "type": "Text", "text": "CORVANTH" } ] },
    { "name": "mail", "components": [ { "type": "Text", "text": "@@home" } ] }
  ] }
}
)";

// The text of every label in the folder's scene, by node path.
std::map<std::string, std::string> shown_texts(const fs::path& dir) {
  ComponentRegistry registry;
  register_engine_components(registry);
  SilentLog log;
  AssetLibrary assets(dir.string());
  Settings settings;
  StringTable strings;
  std::vector<LoadProblem> problems;
  // The first test also calls this before the folder has a string table, so problems with the
  // table are collected without failing; only those of loading the scene do.
  strings.load(dir.string(), "en", problems);
  // The scene gets pointers to the locals above, which are declared first and so outlive it.
  Scene scene(Services{.log = &log, .assets = &assets, .settings = &settings, .strings = &strings}, &registry);
  const LoadResult r = load_scene(scene, {dir.string(), "scene.json", {}});
  for (const auto& p : r.problems) ADD_FAILURE() << p.format();
  std::map<std::string, std::string> out;
  // Nodes without a label leave no entry, so comparing two of these maps also shows a label that
  // appeared or went missing.
  auto walk = [&](auto& self, const Node& n) -> void {
    if (const auto* label = n.get_component<TextLabel>()) out[n.path()] = label->text;
    for (const auto& c : n.children()) self(self, *c);
  };
  walk(walk, scene.root());
  return out;
}

struct ExtractStrings : ::testing::Test {
  ScratchFolder scratch{"corv-extract"};
  fs::path dir = scratch.path() / "game";

  // The output files lie beside the game folder, not in it, so the content holds nothing but the
  // game. With stdin at /dev/null the tool cannot hang waiting for input.
  RunResult extract() {
    const fs::path out = scratch.path() / "out", err = scratch.path() / "err";
    const std::string cmd = "python3 " + shell_quote(std::string(CORV_TEST_DATA) + "/../../tools/extract_strings.py") +
                            " " + shell_quote(dir.string()) + " >" + shell_quote(out.string()) + " 2>" +
                            shell_quote(err.string()) + " </dev/null";
    const int status = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code: an exit with 1 has to be unpacked by
    // WEXITSTATUS, which only means something after a normal exit. A shell ended by a signal gives
    // -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_text(out), read_text(err)};
  }
  std::string scene() const { return read_text(dir / "scene.json"); }
};

TEST_F(ExtractStrings, TheSceneShowsTheSameTextsFromTheTableAndASecondRunChangesNothing) {
  fs::create_directories(dir);
  // The temporary stream closes at the end of this statement, so the whole scene is on disk before
  // anything reads it.
  std::ofstream(dir / "scene.json") << kScene;
  const auto before = shown_texts(dir);

  const RunResult first = extract();
  ASSERT_EQ(first.code, 0) << first.out << first.err;
  EXPECT_EQ(shown_texts(dir), before);
  // Comparing the whole file fixes the order and the escaping too. An id is the node's path
  // without the root's name, so the repeat's "d{n}" at 0 gives "wheel/d0"; a template's own text
  // goes under "templates/".
  EXPECT_EQ(read_text(dir / "strings/en.json"),
            "{\n"
            "  \"templates/Sign\": \"Keep out\",\n"
            "  \"note\": \"\\\"Mind\\\" the\\nstep\",\n"
            "  \"door\": \"Door\",\n"
            "  \"panel/label\": \"Panel\",\n"
            "  \"wheel/d0\": \"zero\"\n"
            "}\n");
  const std::string converted = scene();
  EXPECT_NE(converted.find("// A scene with texts"), std::string::npos);
  EXPECT_NE(converted.find("/* a text with quotes and a line break */"), std::string::npos);
  EXPECT_NE(converted.find(R"({ "type": "Text", "text": "@note" })"), std::string::npos) << converted;
  // Digits, capitals and texts that start with "@" stay in the scene.
  for (const char* kept : {R"("text": "1")", R"("text": "CORVANTH")", R"("text": "@@home")"})
    EXPECT_NE(converted.find(kept), std::string::npos) << kept;

  const RunResult second = extract();
  EXPECT_EQ(second.code, 0);
  EXPECT_NE(second.out.find("0 texts moved"), std::string::npos) << second.out;
  EXPECT_EQ(scene(), converted);
}

TEST_F(ExtractStrings, ATextChangedInTheSceneReplacesItsEntryAndIsListed) {
  fs::create_directories(dir / "strings");
  std::ofstream(dir / "scene.json") << kScene;
  ASSERT_EQ(extract().code, 0);
  // German has the door but not the seal, so the report must ask for the seal there. It stays
  // silent on older ids that German lacks, such as "note".
  std::ofstream(dir / "strings/de.json") << R"({"door": "Tür"})";
  // A merge brings the written-out text back with other words, and a new text.
  std::string s = scene();
  // The number is the length of the text searched for, quotes included: "@door" is 5 characters
  // and 2 quotes, 7 in all. A text that is not found makes replace throw, which fails the test.
  s.replace(s.find("\"@door\""), 7, "\"Oak door\"");
  s.replace(s.find("\"@panel/label\""), 14, "\"Panel\"");
  s.replace(s.find("\"CORVANTH\""), 10, "\"The seal\"");
  std::ofstream(dir / "scene.json") << s;

  const RunResult r = extract();
  EXPECT_EQ(r.code, 0);
  // Three texts were written out, but only two count as new or changed: the seal had no entry, the
  // door has other words, and "Panel" equals its entry and so is moved without a mention.
  EXPECT_EQ(r.out,
            dir.string() + "/scene.json: 3 texts moved to strings/en.json (1 new ids, 1 changed)\n"
            "changed English of door:\n  was: Door\n  now: Oak door\n"
            "  update its translations in the other strings/*.json\n"
            "new text seal: translate it in strings/de.json\n");
  EXPECT_EQ(shown_texts(dir).at("door"), "Oak door");
  EXPECT_EQ(shown_texts(dir).at("seal"), "The seal");
}

}  // namespace
}  // namespace corv::testing
