// A scene holds one game: a second Global is reported by the checks and never started.
#include <gtest/gtest.h>

#include "core/game_checks.h"
#include "game_fixture.h"
#include "platform/content/content_check.h"

namespace corv::testing {
namespace {

// Puts extra Globals on a child node and on the root of a loaded scene, before any frame is
// requested. The core checks must report both as load problems, and running frames must then
// refuse the extra one on the root while the first Global there still starts.
TEST(SecondGlobal, IsReportedByTheChecksAndNotStarted) {
  GameFixture g;
  g.load(false);
  Node& other = g.at("inventory");
  other.attach(std::make_unique<Global>());
  // Sits on the root itself, so being on the right node does not excuse a duplicate.
  g.root().attach(std::make_unique<Global>());

  CheckRegistry checks;
  add_core_checks(checks);
  std::vector<LoadProblem> problems;
  for (const auto& c : checks.checks()) c.check(g.scene(), problems);
  std::string found;
  for (const auto& p : problems) found += p.format() + "\n";
  EXPECT_NE(found.find("scene.json: inventory: Global: a second Global: a scene has one, on its root"),
            std::string::npos)
      << found;
  EXPECT_NE(found.find("scene.json: Canvas: Global: a second Global"), std::string::npos) << found;

  g.frames();
  EXPECT_TRUE(g.log().contains("a second Global on \"Canvas\" is not started")) << "logged at start-up";
  EXPECT_TRUE(g.log().contains("save file not exist")) << "the root's Global still starts";
}

}  // namespace
}  // namespace corv::testing
