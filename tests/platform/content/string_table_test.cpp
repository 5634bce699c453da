// String tables: choosing the language, the fallback to English, "@id" texts in scene files, and the
// check of every language's table (missing and unused ids, glyphs the font lacks).
#include "platform/content/string_table.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "app/content_location.h"
#include "binary_run.h"
#include "platform/content/content_check.h"
#include "platform/base/utf8.h"
#include "platform/content/font_coverage.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine_components.h"

namespace corv {
namespace {

namespace fs = std::filesystem;

// The parent folders are made first because an ofstream creates none. Writing over an existing
// file truncates it, which lets a test replace a table halfway. The temporary stream is closed at
// the end of the statement, so the text is on disk before anything loads it.
void put(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// One line per problem in the order reported, with warnings marked. Comparing the whole string
// therefore checks number, order, position, wording and severity together, and no problems gives
// "".
std::string listed(const std::vector<LoadProblem>& problems) {
  std::string out;
  for (const auto& p : problems) out += p.format() + (p.error ? "" : " (warning)") + "\n";
  return out;
}

TEST(StringTable, LanguageTagsAndLocalesTakeTheFormOfTheTableNames) {
  // The charset and modifier are cut off, letters become lower case and "_" becomes "-":
  // "ru_RU.KOI8-R@euro" gives "ru-ru". "C.UTF-8" is cut to "C", which names no language and gives
  // "", as does a tag with a slash in it.
  const std::pair<const char*, const char*> cases[] = {
      {"de", "de"},       {"de_DE.UTF-8", "de-de"}, {"pt-BR", "pt-br"}, {"ru_RU.KOI8-R@euro", "ru-ru"},
      {"C", ""},          {"POSIX", ""},             {"C.UTF-8", ""},    {"", ""},
      {"../../etc", ""},  {"en/x", ""},
  };
  for (const auto& [tag, form] : cases) EXPECT_EQ(StringTable::normalise(tag), form) << tag;
}

TEST(StringTable, TheChosenLanguageFallsBackToEnglishEntryByEntry) {
  testing::ScratchFolder scratch{"corv-strings"};
  const fs::path dir = scratch.path();
  put(dir / "strings/en.json", R"({"play": "Play", "quit": "Quit"})");
  put(dir / "strings/pt.json", R"({"play": "Jogar"})");
  struct Case {
    const char* requested;
    const char* language, *play, *quit;
    bool warned;
  } const cases[] = {
      {"pt-BR", "pt", "Jogar", "Quit", false},  // the first part of the tag when the whole has no table
      {"en", "en", "Play", "Quit", false},
      {"fr_FR.UTF-8", "en", "Play", "Quit", true},  // no table: English, said in a warning
  };
  for (const auto& c : cases) {
    // A new table for each case, so no text of the language before can answer for a missing one.
    StringTable table;
    std::vector<LoadProblem> problems;
    table.load(dir.string(), c.requested, problems);
    EXPECT_EQ(table.language(), c.language) << c.requested;
    EXPECT_EQ(table.text("play", "-"), c.play) << c.requested;
    EXPECT_EQ(table.text("quit", "-"), c.quit) << c.requested;
    // An id in neither the chosen table nor the English one gives back the caller's own text.
    EXPECT_EQ(table.text("nowhere", "built in"), "built in");
    ASSERT_EQ(problems.size(), c.warned ? 1u : 0u) << listed(problems);
    if (c.warned) {
      // The warning names the file by the first part of the tag, "fr", but quotes the request as
      // it was made.
      EXPECT_EQ(listed(problems), "strings/fr.json: -: -: no texts for the language \"fr_FR.UTF-8\": the game is "
                                  "shown in English (warning)\n");
    }
  }
}

TEST(StringTable, TheDesktopTakesTheLocaleOnlyWithoutAnExplicitLanguage) {
  const char* saved = std::getenv("LC_ALL");
  // Copied because the setenv below may invalidate the pointer that getenv returned.
  const std::string keep = saved ? saved : "";
  ::setenv("LC_ALL", "ru_RU.UTF-8", 1);
  // LC_ALL overrides the other locale variables, so the result does not depend on the machine's
  // LANG. The locale comes back as it stands; bringing it to the form "ru-ru" is left to the
  // loading.
  EXPECT_EQ(choose_language("", true), "ru_RU.UTF-8");
  EXPECT_EQ(choose_language("de", true), "de");
  EXPECT_EQ(choose_language("", false), "en");
  // The environment belongs to the whole process and outlives this test. A variable that was unset
  // is unset again, since an empty one is not the same.
  if (saved) ::setenv("LC_ALL", keep.c_str(), 1);
  else ::unsetenv("LC_ALL");
}

TEST(StringTable, TheBuiltInFontsCoverLatinOneAndCyrillic) {
  // The small-caps font has the Cyrillic capitals only (Russian labels in it are written in capitals).
  for (const auto& [font, sample] : {std::pair{"EBGaramond08-Regular.ttf", "AZaz09 ÄÖÜäöüß«»–…„“АЯаяЁё"},
                                     std::pair{"EBGaramond12-AllSC.ttf", "AZaz09 ÄÖÜäöüß«»–…„“АБВГДЖЗЧЪЫЬЭЮЯЁ"}}) {
    FontCoverage coverage;
    std::string error;
    ASSERT_TRUE(coverage.load(builtin_content_dir() + "/fonts/" + font, error)) << font << ": " << error;
    for (const char32_t c : decode_utf8(sample)) EXPECT_TRUE(coverage.has(c)) << font << " " << describe_code_point(c);
    // A CJK ideograph that neither font has: a coverage that answered yes to everything would pass
    // the loop above but fail here.
    EXPECT_FALSE(coverage.has(U'\u4E00')) << font;
  }
  // A font cut short is refused, not read beyond its end.
  std::ifstream in(builtin_content_dir() + "/fonts/EBGaramond08-Regular.ttf", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  FontCoverage cut;
  std::string error;
  // The header of a font file takes 12 bytes, so 11 ends one byte short of it; the longer cuts end
  // further into the file.
  for (const std::size_t size : {std::size_t{0}, std::size_t{11}, std::size_t{100}, std::size_t{400}}) {
    error.clear();
    EXPECT_FALSE(cut.parse(std::string_view(bytes).substr(0, size), error)) << size;
    EXPECT_FALSE(error.empty()) << size;
  }
  // C3 opens a two-byte sequence, but C0 cannot continue it, so C3 alone becomes U+FFFD and
  // decoding resumes at C0. C0 is never valid in UTF-8 and 80 has no lead byte, which makes three
  // replacements after the "a".
  EXPECT_EQ(decode_utf8("a\xC3\xC0\x80"), (std::vector<char32_t>{U'a', U'\uFFFD', U'\uFFFD', U'\uFFFD'}));
}

// A content folder with one scene and two fonts, to which each test adds its string tables before
// calling check(). The scene names the ids title, door and sign.
class StringCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    register_engine_components(registry);
    fs::create_directories(dir / "fonts");
    fs::copy_file(builtin_content_dir() + "/fonts/EBGaramond08-Regular.ttf", dir / "fonts/body.ttf");
    // Without Latin Extended-A (Polish ł).
    fs::copy_file(builtin_content_dir() + "/fonts/EBGaramond08-Lining.ttf", dir / "fonts/figures.ttf");
    // The expected messages quote line and column of the "text" key, for example 3:58 for title,
    // so any change to the layout of this text changes them. "@@home" is no id: it is not among
    // the text_ids and needs no table.
    put(dir / "scene.json", R"({
  "root": { "name": "Canvas", "children": [
    { "name": "title", "components": [ { "type": "Text", "text": "@title", "font": "fonts/body.ttf" } ] },
    { "name": "mail", "components": [ { "type": "Text", "text": "@@home", "font": "fonts/body.ttf" } ] },
    { "name": "door", "components": [ { "type": "Text", "text": "@door" } ] },
    { "name": "sign", "components": [ { "type": "Text", "text": "@sign", "font": "fonts/figures.ttf" } ] } ] } }
)");
  }
  LoadResult check() {
    CheckRegistry checks;
    // Stands for a text that the game's code names and the scene does not. Without it "dialog.yes"
    // would be reported as unused in each table that has it.
    checks.declare_text("dialog.yes");
    return check_content(dir.string(), registry, checks);
  }

  ComponentRegistry registry;
  testing::ScratchFolder scratch{"corv-string-check"};
  // Initialised from scratch, so it has to stay declared below it: members are built in the order
  // of declaration.
  fs::path dir = scratch.path();
};

TEST_F(StringCheck, EveryLanguageCompleteAndCoveredByItsFontsIsClean) {
  put(dir / "strings/en.json", R"({"title": "Corvanth", "door": "Door", "sign": "Exit", "dialog.yes": "Yes"})");
  put(dir / "strings/de.json", R"({"title": "Corvanth", "door": "Tür", "sign": "Ausgang", "dialog.yes": "Ja"})");
  put(dir / "strings/ru.json", R"({"title": "Корвант", "door": "Дверь", "sign": "Выход", "dialog.yes": "Да"})");
  // A language draws a face that has its letters instead of one that has not.
  put(dir / "strings/pl.json", R"({"title": "Corvanth", "door": "Drzwi", "sign": "Wyjście", "dialog.yes": "Tak",
                                   "font:fonts/figures.ttf": "fonts/body.ttf"})");
  const LoadResult r = check();
  EXPECT_EQ(listed(r.problems), "");
  // Only the scene's ids, sorted; the declared "dialog.yes" is not among them.
  EXPECT_EQ(r.text_ids, (std::vector<std::string>{"door", "sign", "title"}));
  std::vector<LoadProblem> problems;
  StringTable polish;
  polish.load(dir.string(), "pl", problems);
  // A "font:" entry maps one font path to another. It is read through font_for() and does not
  // appear among the ids().
  ASSERT_NE(polish.font_for("fonts/figures.ttf"), nullptr);
  EXPECT_EQ(*polish.font_for("fonts/figures.ttf"), "fonts/body.ttf");
  EXPECT_EQ(polish.ids(), (std::vector<std::string>{"dialog.yes", "door", "sign", "title"}));

  // The same table without its font entry: "Wyjście" is now checked against figures.ttf, which
  // lacks the ś, and that is an error rather than a warning.
  put(dir / "strings/pl.json", R"({"title": "Corvanth", "door": "Drzwi", "sign": "Wyjście", "dialog.yes": "Tak"})");
  EXPECT_EQ(listed(check().problems),
            "scene.json:6:57: sign: Text.text: the font \"fonts/figures.ttf\" has no glyph for U+015B ś (pl)\n");
}

TEST_F(StringCheck, MissingUnusedAndUncoveredTextsAreReportedPerLanguage) {
  put(dir / "strings/en.json", R"({"title": "Corvanth", "door": "Door", "sign": "Exit", "old": "Old"})");
  // Written over several lines so that the unused "gone" has a position of its own, 4:3. A missing
  // text has no place in the file and is reported with "-" instead.
  put(dir / "strings/de.json", "{\n  \"title\": \"Corvanth\",\n  \"sign\": \"Ausgang\",\n  \"gone\": \"Weg\"\n}\n");
  put(dir / "strings/ja.json", R"({"title": "コルヴァンス", "door": "扉", "sign": "出口", "dialog.yes": "はい"})");
  const LoadResult r = check();
  // The door's text has no font of the content's: the default font is the backend's, not checked.
  EXPECT_EQ(listed(r.problems),
            "strings/de.json: -: door: no text for \"door\": the English one is shown (warning)\n"
            "strings/de.json: -: dialog.yes: no text for \"dialog.yes\": the English one is shown (warning)\n"
            "strings/de.json:4:3: -: gone: unused text: neither the scene nor the game names \"gone\" (warning)\n"
            "strings/en.json:1:55: -: old: unused text: neither the scene nor the game names \"old\" (warning)\n"
            "scene.json:3:58: title: Text.text: the font \"fonts/body.ttf\" has no glyph for U+30B3 コ, U+30EB ル, "
            "U+30F4 ヴ, U+30A1 ァ, U+30F3 ン, U+30B9 ス (ja)\n"
            "scene.json:6:57: sign: Text.text: the font \"fonts/figures.ttf\" has no glyph for U+51FA 出, U+53E3 口 (ja)\n");
  // The missing glyphs make the result fail; missing and unused texts are warnings and would not.
  EXPECT_FALSE(r.ok());
}

TEST_F(StringCheck, AnIdTheEnglishTableLacksIsAnErrorOfTheScene) {
  // One misspelt id gives two reports: the scene's "door" has no text, and the table's "dor" has
  // no user.
  put(dir / "strings/en.json", R"({"title": "Corvanth", "dor": "Door", "sign": "Exit"})");
  const LoadResult r = check();
  EXPECT_EQ(listed(r.problems),
            "scene.json:5:57: door: Text.text: no text \"door\" in strings/en.json (did you mean dor?)\n"
            "strings/en.json:1:23: -: dor: unused text: neither the scene nor the game names \"dor\" (warning)\n");
  // A content folder without tables names no ids.
  fs::remove_all(dir / "strings");
  EXPECT_EQ(listed(check().problems),
            "scene.json:3:58: title: Text.text: no string table for the text \"@title\" (strings/en.json of the "
            "content folder)\n"
            "scene.json:5:57: door: Text.text: no string table for the text \"@door\" (strings/en.json of the content "
            "folder)\n"
            "scene.json:6:57: sign: Text.text: no string table for the text \"@sign\" (strings/en.json of the content "
            "folder)\n");
}

// A scene file that does not parse names no ids: its tables are not reported unused.
TEST_F(StringCheck, AScenesSyntaxErrorIsTheOnlyProblem) {
  put(dir / "strings/en.json", R"({"title": "Corvanth", "door": "Door", "sign": "Exit"})");
  // The children's list is never closed, so the file is not valid JSON.
  put(dir / "scene.json", "{ \"root\": { \"name\": \"Canvas\", \"children\": [ } }\n");
  const LoadResult r = check();
  // Stops the test here if the list is empty, because problems[0] is read next.
  ASSERT_EQ(r.problems.size(), 1u) << listed(r.problems);
  EXPECT_NE(r.problems[0].message.find("invalid JSON"), std::string::npos) << listed(r.problems);
}

}  // namespace
}  // namespace corv
