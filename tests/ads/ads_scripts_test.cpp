// The ads fixture's scripts: start-up, pacing, no network, the walkthrough paths and the quit dialog.
#include <gtest/gtest.h>

#include "ads_game.h"
#include "binary_run.h"

namespace corv::testing {
namespace {

// One script of the ads_game folder and the platform it runs on.
struct ScriptCase {
  const char* file;
  PlatformKind platform;
};

class AdsScript : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(AdsScript, Passes) {
  // A fresh game for each script, so no ad state or clock change carries over to the next one.
  AdsGame game(GetParam().platform);
  const std::string path = std::string(CORV_TEST_DATA) + "/ads_game/" + GetParam().file;
  // The path is also passed as the script's name, where `run` passes "inline".
  const ScriptOutcome o = game.driver->run_text(read_text(path), path);
  EXPECT_EQ(o.status, ScriptStatus::passed) << o.message;
}

INSTANTIATE_TEST_SUITE_P(Android, AdsScript,
                         ::testing::Values(ScriptCase{"startup.script", PlatformKind::android},
                                           ScriptCase{"pacing.script", PlatformKind::android},
                                           ScriptCase{"no_network.script", PlatformKind::android},
                                           ScriptCase{"walkthrough.script", PlatformKind::android},
                                           ScriptCase{"walkthrough_no_ad.script", PlatformKind::android},
                                           ScriptCase{"walkthrough_rv_ita.script", PlatformKind::android},
                                           ScriptCase{"quit.script", PlatformKind::android}),
                         [](const auto& param_info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names and needs them unique. "walkthrough_no_ad.script" becomes
                           // "walkthroughnoad", so two files differing only in underscores would
                           // clash.
                           std::string name = param_info.param.file;
                           name = name.substr(0, name.find('.'));
                           std::erase(name, '_');
                           return name;
                         });

// The same script through the binary, as CI and game makers run it.
TEST(AdsScriptBinary, StartupPassesHeadless) {
  // The binary runs in a scratch folder of its own, apart from the content folder it reads.
  ScratchFolder dir;
  const std::string content = std::string(CORV_TEST_DATA) + "/ads_game";
  const RunResult r = run_corvanth({"--headless", "--content", content, "--platform", "android", "--script",
                                    content + "/startup.script"},
                                   dir.path());
  // Success is judged by the exit code alone; the error output is printed only on failure.
  EXPECT_EQ(r.code, 0) << r.err;
}

}  // namespace
}  // namespace corv::testing
