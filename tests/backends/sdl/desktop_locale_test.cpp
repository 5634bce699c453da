// The desktop window takes the texts' language from the system locale (LC_ALL, LC_MESSAGES, LANG, the
// first set), unless --lang names one; a locale without a table plays in English.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/content_location.h"
#include "binary_run.h"
#include "platform/base/json.h"
#include "platform/content/string_table.h"

#ifdef CORV_HAVE_SDL

namespace corv::testing {
namespace {

namespace fs = std::filesystem;

// Reading the expected label from the table file itself keeps the test valid when a translation is
// reworded.
std::string play_label(const std::string& language) {
  const Json table = parse_json_with_comments(read_text(fs::path(builtin_content_dir()) / StringTable::file_of(language)));
  return table.at("Title/Play_Page/Play/label").get<std::string>();
}

TEST(DesktopLocale, TheSystemLanguageChoosesTheTableAndLangOverridesIt) {
  ScratchFolder scratch{"corv-locale"};
  // An environment, extra arguments and the language whose label must appear. In the first case
  // the empty LC_ALL counts as unset, so LC_MESSAGES gives "de" although LANG says ru. In the
  // last, C.UTF-8 is set and has no table, so the answer is "en" and LANG is not consulted.
  struct Case {
    const char* environment;
    std::vector<std::string> lang;
    const char* shown;
  } const cases[] = {
      {"LC_ALL= LC_MESSAGES=de_DE.UTF-8 LANG=ru_RU.UTF-8", {}, "de"},
      {"LC_ALL=ru_RU.UTF-8 LANG=de_DE.UTF-8", {}, "ru"},
      {"LC_ALL=de_DE.UTF-8", {"--lang", "ru"}, "ru"},
      {"LC_ALL=C.UTF-8 LANG=de_DE.UTF-8", {}, "en"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.environment);
    const fs::path script = scratch.path() / "title.script";
    // The temporary stream closes at the end of this statement, so the script is complete before
    // the program opens it. Going through Json quotes and escapes the label.
    std::ofstream(script) << "frames 2\nexpect state Title/Play_Page/Play/label.text " << Json(play_label(c.shown)).dump()
                          << "\n";
    std::vector<std::string> args{"--data-dir", (scratch.path() / "data").string(), "--script", script.string(),
                                  "--log-level", "error"};
    args.insert(args.end(), c.lang.begin(), c.lang.end());
    // Each case sets LC_ALL, if only to nothing, so a value inherited from the machine running the
    // test cannot decide the result.
    const RunResult r =
        run_corvanth(args, scratch.path(), std::string("env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") + c.environment);
    EXPECT_EQ(r.code, 0) << r.out << r.err;
  }
}

}  // namespace
}  // namespace corv::testing

#endif
