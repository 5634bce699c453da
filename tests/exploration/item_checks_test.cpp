// --check of the item fixture, and of copies of it with one fault each.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/component_setup.h"
#include "app/game_subsystems.h"
#include "binary_run.h"
#include "platform/content/content_check.h"
#include "platform/content/game_registration.h"
#include "platform/scene/component_registry.h"

namespace corv::testing {
namespace {

namespace fs = std::filesystem;

// Runs the content check on a scratch copy of the item fixture after one text replacement in its
// scene file, and compares the errors reported. The constructor fills the component and check
// registries that check_content needs, and problems_with does the copying, editing and checking
// and returns the errors as text. One test leaves the scene as it is and pins the full output; the
// other makes one fault per row and looks for its message. GoogleTest builds a new fixture object
// for each test, but the rows within a test share the registries and the folder.
struct ItemChecksTest : ::testing::Test {
  ComponentRegistry registry;
  CheckRegistry checks;
  ScratchFolder dir{"corv-item-checks"};
  ItemChecksTest() {
    register_all_components(registry);
    // The registration holds a pointer to checks, so register_game fills the member that
    // problems_with later passes on.
    GameRegistration r{.checks = &checks};
    register_game(r);
  }
  // The fixture with `from` replaced by `to` in its scene file (which must contain `from`).
  std::string problems_with(const std::string& from, const std::string& to) {
    const fs::path copy = dir.path() / "content";
    // The copy of the row before must go first: fs::copy without an overwrite option throws when a
    // target file exists. On the first call there is nothing to remove, which is no error.
    fs::remove_all(copy);
    fs::copy(CORV_TEST_DATA "/items_game", copy, fs::copy_options::recursive);
    std::string text = read_text(copy / "scene.json");
    // Finds the first occurrence, and that one alone is replaced, so a pattern that occurs several
    // times must be long enough to pick its node.
    const auto at = text.find(from);
    // Returned as if it were the check's output, so the caller's comparison fails and prints which
    // pattern no longer matches the fixture.
    if (at == std::string::npos) return "fixture has no " + from;
    text.replace(at, from.size(), to);
    // The unnamed stream closes here, before check_content reads the file.
    std::ofstream(copy / "scene.json") << text;
    std::string out;
    // Problems not marked as errors are left out, so an empty result means no errors, not no
    // problems.
    for (const LoadProblem& p : check_content(copy.string(), registry, checks).problems)
      if (p.error) out += p.format() + "\n";
    return out;
  }
};

// Clean but for the items' flow: the tests give items 30 and 31 from code and only pick up 5 and 8.
TEST_F(ItemChecksTest, TheFixtureIsClean) {
  EXPECT_EQ(problems_with("{", "{"),
            "scene.json:80:62: Bg1/board30: HitScript.hit_arr[0]: no item fills slot 30: no collectable object is "
            "named obj30 (no target takes item 5, 8)\n"
            "scene.json:80:66: Bg1/board30: HitScript.hit_arr[1]: no item fills slot 31: no collectable object is "
            "named obj31 (no target takes item 5, 8)\n");
}

TEST_F(ItemChecksTest, EachFaultIsReportedAtItsNode) {
  const struct {
    // Must match the scene file byte for byte, including spaces and line breaks, so reformatting
    // the fixture breaks these rows.
    const char* from;
    const char* to;
    // Node, then field, then message, with "-" for the field when an object is missing. The fault
    // may show at another node than the edited one: renaming zoom9 is reported at Zoom. For slots
    // 20, 21, 23, 24 the run breaks at place 2, counted from 0, where 22 was due.
    const char* expected;
  } cases[] = {
      {"\"name\": \"zoom7\", \"position\"", "\"name\": \"zoom7a\", \"position\"",
       "Bg1/zoom7a: name: \"zoom7a\" must end in a decimal number"},
      {"\"name\": \"zoom7\", \"position\"", "\"name\": \"zoom107\", \"position\"",
       "Bg1/zoom107: name: index 107 outside 0..104"},
      {"{ \"name\": \"zoom9\", \"active\": false }", "{ \"name\": \"zoom19\", \"active\": false }",
       "Zoom: -: missing object \"zoom9\""},
      {"\"seen_true\": \"3,8\"", "\"seen_true\": \"3,x\"", "Bg1/zoom3: Zoom_Touch.seen_true:"},
      {"\"seen_true\": \"3,8\"", "\"seen_true\": \"3,108\"",
       "Bg1/zoom3: Zoom_Touch.seen_true: index 108 outside 0..104"},
      {"\"obj4,code9\"", "\"obj4,key9\"", "Bg1/zoom7: Zoom_Touch.zoom_end_conditions: entry \"key9\" has no keyword"},
      {"{ \"name\": \"char\", \"active\": false } ] },\n        { \"use\": \"Spot\", \"name\": \"obj4\"",
       "{ \"name\": \"chair\", \"active\": false } ] },\n        { \"use\": \"Spot\", \"name\": \"obj4\"",
       "Bg1/zoom9: Zoom_Touch.char_scale: a final trigger needs a child \"char\""},
      {"\"type\": \"Zoom_Touch\" }", "\"type\": \"BoxCollider\" }",
       "Canvas: Global.Zoom_Touch: must refer to a Zoom_Touch"},
      {"\"inner2\": \"12,5,60\"", "\"inner2\": \"12,5,160\"", "Zoom: Container_Zoom.inner2: index 160 outside 0..104"},
      {"\"inner2\": \"12,5,60\"", "\"inner3\": \"12\"", "Zoom: -: missing object \"inner3\""},
      {"\"name\": \"obj4\", \"position\"", "\"name\": \"objX\", \"position\"", "Bg1/objX: name: \"objX\" must end"},
      {"\"name\": \"obj4\", \"position\"", "\"name\": \"obj70\", \"position\"",
       "Bg1/obj70: name: the box template Global.iBox has no picture \"70\" at child 70"},
      {"\"iobj_remove\": \"4\"", "\"iobj_remove\": \"4x\"", "Bg1/obj6: Object_Collect.iobj_remove:"},
      {"\"box_add\": \"inventory/Boxes\"", "\"box_add\": \"Zoom\"",
       "Canvas: Global.box_add: must refer to the box_add"},
      {"\"obj_coll_eff\": \"prefabs/obj_coll_eff\"", "\"obj_coll_eff\": null",
       "Bg1/obj5: Object_Collect.appear_effect: Thunder1 needs the effect template"},
      {"\"hit_arr\": [20, 21, 22, 23]", "\"hit_arr\": [20, 21, 23, 24]",
       "Bg1/board20: HitScript.hit_arr: slots must be consecutive from the first: 23 at place 2"},
      {"\"hit_arr\": [20, 21, 22, 23]", "\"hit_arr\": [20, 21, 22, 23, 24]",
       "Bg1/board20: -: missing object \"panel/24\""},
      {"\"name\": \"board20\"", "\"name\": \"plate20\"",
       "Bg1/plate20: name: a multi-slot target takes drops only when its name contains \"board\""},
      {"\"hit_arr\": [7]", "\"hit_arr\": [107]", "Bg1/board7: HitScript.hit_arr: index 107 outside 0..104"},
      {"\"hit_arr\": [50], \"Board_val\": 2", "\"hit_arr\": [50]", "Bg1/key_hit2: name: \"key_hit2\" must end"},
      {"\"char_scale\": 2 } ],\n          \"children\": [ { \"name\": \"panel\" }, { \"name\": \"object\" }, { "
       "\"name\": \"char\"",
       "\"char_scale\": 2 } ],\n          \"children\": [ { \"name\": \"panel\" }, { \"name\": \"object\" }, { "
       "\"name\": \"chr\"",
       "Bg1/board40: HitScript.char_scale: a final target needs a child \"char\""},
  };
  for (const auto& c : cases) {
    const std::string found = problems_with(c.from, c.to);
    // A search, since the output also holds the position and may hold other errors, such as those
    // the unchanged fixture gives. A failure does not stop the rows after it.
    EXPECT_NE(found.find(c.expected), std::string::npos) << c.to << "\n" << found;
  }
}

}  // namespace
}  // namespace corv::testing
