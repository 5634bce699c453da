/*
 * Runs check_content over whole content folders and compares the problems it returns, in order,
 * with exact formatted text. A ComponentRegistry is filled first, because a class missing from it
 * turns into a problem. The last test writes its own folder under the temporary directory, passes
 * callbacks and a declared secret through a CheckRegistry, and deletes the folder before it
 * compares anything, so a failed assertion leaves no files behind.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/content/content_check.h"
#include "platform/content/content_error.h"
#include "platform/content/settings.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine_components.h"
#include "platform/scene/scene.h"

namespace corv {
namespace {

namespace fs = std::filesystem;

std::string all(const LoadResult& r) {
  std::string out;
  for (const auto& p : r.problems) out += p.format() + "\n";
  return out;
}

TEST(ContentCheckTest, GoodContentPassesAndLoadProblemsAreReported) {
  ComponentRegistry registry;
  register_engine_components(registry);
  const LoadResult good = check_content(CORV_TEST_DATA "/templates", registry);
  EXPECT_TRUE(good.problems.empty()) << all(good);

  // The Probe class of the basic fixture is not registered here: every use of it is reported.
  const LoadResult bad = check_content(CORV_TEST_DATA "/loader_basic", registry);
  // Stops here on a wrong count, since the next lines index both entries.
  ASSERT_EQ(bad.problems.size(), 2u) << all(bad);
  EXPECT_EQ(bad.problems[0].format(), "scene.json:9:21: Canvas: Probe: unknown component class \"Probe\"");
  EXPECT_EQ(bad.problems[1].format(), "scene.json:34:15: Room/Lock: Probe: unknown component class \"Probe\"");
  EXPECT_FALSE(bad.ok());
}

TEST(ContentCheckTest, TheDocumentedExampleIsValid) {
  ComponentRegistry registry;
  register_engine_components(registry);
  const LoadResult r = check_content(CORV_TEST_DATA "/doc_example", registry);
  EXPECT_TRUE(r.problems.empty()) << all(r);
}

TEST(ContentCheckTest, RegisteredChecksUseTheNameIndexAndPathHelpers) {
  const fs::path dir = fs::temp_directory_path() / ("corv_check_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "scene.json") << R"({"root": {"name": "Canvas", "children": [
    {"name": "Board", "children": [
      {"name": "b7"}, {"name": "b0"}, {"name": "b01"}, {"name": "bx"}, {"name": "b"}, {"name": "b105"},
      {"name": "b-3"}, {"name": "b99999999999"}]}]}})";
  ComponentRegistry registry;
  register_engine_components(registry);
  CheckRegistry checks;
  // Captured by reference, so it has to outlive the check_content call.
  std::vector<int> numbers;
  // Skips 1 character and reads the rest: "b7" gives 7. "b105" also parses, so 105 is stored
  // before check_index reports it as outside 0..104.
  checks.add("board names", [&numbers](Scene& scene, std::vector<LoadProblem>& problems) {
    Node* board = scene.root().find("Board");
    if (!board) return;
    for (const auto& piece : board->children())
      if (auto n = check_numbered_name(*piece, 1, problems)) {
        numbers.push_back(*n);
        check_index(*piece, "name", *n, problems);
      }
  });
  // Board/b7 exists and stays silent; the missing path is reported against the root node.
  checks.add("contract", [](Scene& scene, std::vector<LoadProblem>& problems) {
    check_required_path(scene.root(), "Board/b7", problems);
    check_required_path(scene.root(), "Title/version", problems);
  });
  ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);  // no secrets file
  // The resulting problem names the key and where to put the secret, but does not repeat the value
  // "abc".
  checks.declare_secret("spreadsheet_api_key");
  std::ofstream(dir / "settings.json") << R"({"spreadsheet_api_key": "abc"})";
  // An exception from a check becomes a problem under that check's name instead of escaping from
  // check_content.
  checks.add("throws", [](Scene&, std::vector<LoadProblem>&) { throw content_error("bad comma list \"1,,2\""); });

  const LoadResult r = check_content(dir.string(), registry, checks);
  fs::remove_all(dir);
  // The settings problem comes first, then the checks in the order they were added, with Board's
  // children in file order.
  const std::vector<std::string> expected = {
      "settings.json: -: spreadsheet_api_key: a secret does not belong in the settings file; set "
      "CORV_SPREADSHEET_API_KEY or put it in " + Settings::default_secrets_file(),
      "scene.json:3:40: Board/b01: name: \"b01\" has a number with a leading zero",
      "scene.json:3:57: Board/bx: name: \"bx\" must end in a decimal number after its first 1 characters",
      "scene.json:3:73: Board/b: name: \"b\" has no number after its first 1 characters",
      "scene.json:3:88: Board/b105: name: index 105 outside 0..104",
      "scene.json:4:8: Board/b-3: name: \"b-3\" must end in a decimal number after its first 1 characters",
      "scene.json:4:25: Board/b99999999999: name: \"b99999999999\" has a number beyond 32 bits",
      "scene.json:1:2: Canvas: -: missing object \"Title/version\"",
      "scene.json: -: -: check \"throws\" stopped: bad comma list \"1,,2\"",
  };
  ASSERT_EQ(r.problems.size(), expected.size()) << all(r);
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(r.problems[i].format(), expected[i]);
  EXPECT_EQ(numbers, (std::vector<int>{7, 0, 105}));
  EXPECT_FALSE(r.ok());
}

}  // namespace
}  // namespace corv
