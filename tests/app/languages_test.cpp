// The built-in game in each language it ships: the walkthrough plays through with the texts of that
// language's table (CI: the whole game in Russian, the first half in German; CORV_LONG=1: both to the
// end), and a language without a table plays in English with a warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/content_location.h"
#include "binary_run.h"
#include "platform/base/json.h"
#include "platform/content/string_table.h"
#include "reload_points.h"

namespace corv::testing {
namespace {

namespace fs = std::filesystem;

// The text of `id` in the built-in game's table of `language`.
std::string table_text(const std::string& language, const std::string& id) {
  const Json table = parse_json_with_comments(read_text(fs::path(builtin_content_dir()) / StringTable::file_of(language)));
  return table.at(id).get<std::string>();
}

// The script's check that a node's text is `text` (quoted: texts have spaces).
std::string expect_text(const std::string& node, const std::string& text) {
  return "expect state " + node + ".text " + Json(text).dump() + "\n";
}

struct Languages : ::testing::Test {
  ScratchFolder scratch{"corv-languages"};

  // With `strict`, any error line fails the script.
  RunResult play(const std::string& language, const std::string& script, bool strict = true) {
    const fs::path file = scratch.path() / (language + ".script");
    std::ofstream(file) << script;
    std::vector<std::string> args{"--headless", "--lang", language, "--data-dir", (scratch.path() / language).string(),
                                  "--script", file.string()};
    if (strict) args.push_back("--strict");
    return run_corvanth(args, scratch.path());
  }
};

struct LanguageWalkthrough : Languages, ::testing::WithParamInterface<const char*> {};

TEST_P(LanguageWalkthrough, PlaysWithTheTextsOfItsTable) {
  const std::string language = GetParam();
  const std::string all = read_text(fs::path(builtin_content_dir()) / "walkthrough.script");
  const std::size_t half = all.find("# ---- half-way:");
  ASSERT_NE(half, std::string::npos);
  const bool whole = language == "ru" || short_or_long(0, 1) == 1;
  const std::string script =
      "frames 2\n" + expect_text("Title/Play_Page/Play/label", table_text(language, "Title/Play_Page/Play/label")) +
      (whole ? all + expect_text("GameComplete/score_label", table_text(language, "GameComplete/score_label"))
             : all.substr(0, half));
  const RunResult r = play(language, script);
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;
}

// English is the walkthrough test's.
INSTANTIATE_TEST_SUITE_P(BuiltIn, LanguageWalkthrough, ::testing::Values("de", "ru"));

TEST(BuiltInLanguages, TheGameShipsEnglishGermanAndRussian) {
  EXPECT_EQ(StringTable::languages(builtin_content_dir()), (std::vector<std::string>{"de", "en", "ru"}));
}

TEST_F(Languages, ALanguageWithoutATablePlaysInEnglishAndSaysSo) {
  const RunResult r = play("xx-YY", "frames 2\n" + expect_text("Title/Play_Page/Play/label", table_text("en", "Title/Play_Page/Play/label")));
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.err.find("strings/xx.json: -: -: no texts for the language \"xx-YY\": the game is shown in English"),
            std::string::npos)
      << r.err;
}

// The notices the engine shows take the language too.
TEST_F(Languages, AnUnreadableSaveIsToldInThePlayersLanguage) {
  fs::create_directories(scratch.path() / "ru");
  std::ofstream(scratch.path() / "ru" / "Corvanth.txt") << "not a saved game";
  const RunResult r = play("ru", "frames 2\nexpect state notice " + Json(table_text("ru", "notice.unreadable_save")).dump() + "\n",
                            false);
  EXPECT_EQ(r.code, 0) << r.out << r.err;
}

}  // namespace
}  // namespace corv::testing
