// The built-in game's walkthrough (scene/walkthrough.script), played headless by the `corvanth`
// binary on each platform kind: once from the title page to the completion page, and once stopped
// half-way and finished by a second process that resumes the saved game; and with reloads of the
// content at seeded random points, with the starter game's walkthrough as well; and with the keys only.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/content_location.h"
#include "app/starter_game.h"
#include "binary_run.h"
#include "reload_points.h"

namespace corv::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kHalfWay = "# ---- half-way:";

std::string walkthrough() { return read_text(fs::path(builtin_content_dir()) / "walkthrough.script"); }

// The completion page of the platform, labelled score shown; the other page stays hidden. The web
// and desktop page's two link buttons open the maker's site and social page (the settings
// maker_site_url, maker_social_url).
std::string completion_checks(const std::string& platform) {
  const bool android = platform == "android";
  const std::string page = android ? "AndroidComplete" : "GameComplete";
  std::string out = "expect active " + page + "\n" +
                    "expect inactive " + (android ? "GameComplete" : "AndroidComplete") + "\n" +
                    "expect active " + page + "/score_label\n" +
                    "expect state " + page + "/score_label.text Your score\n" +
                    "expect active " + page + "/Score\n";
  if (!android)
    out +=
        "expect state urls_opened []\n"
        "tap GameComplete/more_games\n"
        "wait 0.3\n"
        "tap GameComplete/social\n"
        "wait 0.3\n"
        "expect state urls_opened [\"https://corvanth.example\",\"https://social.example/corvanth\"]\n";
  return out;
}

struct Walkthrough : ::testing::TestWithParam<const char*> {
  ScratchFolder scratch{"corv-walkthrough"};
  fs::path data = scratch.path() / "data";

  RunResult play(const std::string& name, const std::string& script, const std::vector<std::string>& more = {}) {
    const fs::path file = scratch.path() / name;
    std::ofstream(file) << script;
    // Debug lines show which puzzles were solved and how; --strict fails the script at any error line.
    std::vector<std::string> args = {"--headless", "--strict", "--platform", GetParam(), "--data-dir",
                                     data.string(), "--log-level", "debug", "--script", file.string()};
    args.insert(args.end(), more.begin(), more.end());
    return run_corvanth(args, scratch.path());
  }

  static void expect_clean(const RunResult& r, const std::string& what) {
    EXPECT_EQ(r.code, 0) << what << "\n" << r.out << r.err;
    EXPECT_EQ(r.err.find("[error]"), std::string::npos) << what << "\n" << r.err;
  }
};

TEST_P(Walkthrough, PlaysFromTheTitlePageToTheCompletionPage) {
  const RunResult r = play("all.script", walkthrough() + completion_checks(GetParam()));
  expect_clean(r, "the whole walkthrough");
  for (const char* solved : {"sucessss...zoom...11", "sucessss...zoom...101", "multihit"})
    EXPECT_NE(r.err.find(solved), std::string::npos) << solved;
  EXPECT_EQ(r.err.find("Please Watch Hint"), std::string::npos) << "a lock was tried before its clue";
  EXPECT_EQ(r.err.find("hint_false"), std::string::npos) << "a puzzle was solved before its clue";
  EXPECT_EQ(r.err.find("not found!"), std::string::npos) << "the game played a sound its table lacks";
}

TEST_P(Walkthrough, StopsHalfWayAndFinishesFromTheSavedGame) {
  const std::string all = walkthrough();
  const std::size_t half = all.find(kHalfWay);
  ASSERT_NE(half, std::string::npos) << "the walkthrough marks its half-way point";

  expect_clean(play("first.script", all.substr(0, half)), "the first half");
  ASSERT_TRUE(fs::is_regular_file(data / "Corvanth.txt"));

  // A new process on the same data folder: the title page's Resume, then the rest of the game.
  const std::string resume = read_text(fs::path(CORV_TEST_DATA) / "builtin" / "resume.script");
  const RunResult second = play("second.script", resume + all.substr(half) + completion_checks(GetParam()));
  expect_clean(second, "the resumed second half");
  EXPECT_NE(second.err.find("load game"), std::string::npos) << second.err;
}

// Reloads at random points of a walkthrough leave the game as it was: every later expectation of the
// walkthrough holds, no error line is logged, and the game plays to its completion page. Each run is
// seeded (CORV_RELOAD_SEED sets the first seed) and takes the platforms in turn.
struct WalkthroughWithReloads : ::testing::Test {
  ScratchFolder scratch{"corv-reloads"};

  // `runs` runs of `script` (without its completion checks) with `reloads` reloads each, on the first
  // `platforms` of desktop, web and android; `content` empty: the built-in game.
  void play(const std::string& name, const std::string& content, const std::string& script, long runs, int reloads,
            std::uint32_t platforms) {
    const char* const kinds[] = {"desktop", "web", "android"};
    const char* first = std::getenv("CORV_RELOAD_SEED");
    const auto first_seed = static_cast<std::uint32_t>(first && *first ? std::strtoul(first, nullptr, 10) : 1);
    for (long run = 0; run < runs; ++run) {
      const std::uint32_t seed = first_seed + static_cast<std::uint32_t>(run);
      const std::string platform = kinds[seed % platforms];
      SCOPED_TRACE(name + " on " + platform + ", seed " + std::to_string(seed));
      const fs::path file = scratch.path() / "reloads.script";
      const std::string checks = content.empty() ? completion_checks(platform) : "expect active GameComplete\n";
      std::ofstream(file) << with_reloads(script, seed, reloads) << checks << "expect log reloaded\n";
      std::vector<std::string> args = {"--headless", "--strict", "--platform", platform, "--data-dir",
                                       (scratch.path() / ("data" + std::to_string(seed))).string(),
                                       "--log-level", "debug", "--script", file.string()};
      if (!content.empty()) args.insert(args.end(), {"--content", content});
      const RunResult r = run_corvanth(args, scratch.path());
      EXPECT_EQ(r.code, 0) << read_text(file) << r.out << r.err.substr(r.err.size() > 6000 ? r.err.size() - 6000 : 0);
    }
  }
};

// Two runs of 4 reloads; CORV_LONG=1: 30 of 10. On the desktop and the web (its walkthrough ends on
// GameComplete).
TEST_F(WalkthroughWithReloads, TheStarterGamePlaysToTheEnd) {
  const fs::path starter = scratch.path() / "starter";
  std::string error;
  ASSERT_TRUE(write_starter_game(starter.string(), error)) << error;
  play("starter game", starter.string(), read_text(starter / "walkthrough.script"), short_or_long(2, 30),
       static_cast<int>(short_or_long(4, 10)), 2);
}

// One run of 3 reloads; CORV_LONG=1: 12 of 10.
TEST_F(WalkthroughWithReloads, TheBuiltInGamePlaysToTheEnd) {
  play("built-in game", "", walkthrough(), short_or_long(1, 12), static_cast<int>(short_or_long(3, 10)), 3);
}

// The walkthrough without a mouse (--keys), on the kinds that have a keyboard: each of its taps and
// drags is played by Tab or Shift+Tab through the game's own focus order and Enter (a drag: the item
// chosen in the bar, then its target), none by the pointer.
struct KeysWalkthrough : Walkthrough {
  static std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
  }
};

TEST_P(KeysWalkthrough, PlaysFromTheTitlePageToTheCompletionPageWithTheKeysOnly) {
  const std::string script = walkthrough() + completion_checks(GetParam());
  const RunResult r = play("keys.script", script, {"--keys"});
  expect_clean(r, "the walkthrough with the keys");
  const std::size_t taps = count("\n" + script, "\ntap "), drags = count("\n" + script, "\ndrag ");
  EXPECT_GT(drags, 10u);
  EXPECT_EQ(count(r.err, "[debug] keys drag "), drags);
  EXPECT_EQ(count(r.err, "[debug] keys "), taps + drags);
  EXPECT_EQ(count(r.err, " hit "), 0u) << "the pointer of a tap or drag command";
}

INSTANTIATE_TEST_SUITE_P(Platforms, Walkthrough, ::testing::Values("desktop", "web", "android"));
INSTANTIATE_TEST_SUITE_P(Platforms, KeysWalkthrough, ::testing::Values("desktop", "web"));

}  // namespace
}  // namespace corv::testing
