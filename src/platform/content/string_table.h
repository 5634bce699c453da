#pragma once
// The texts the player reads, per language: the content folder's "strings/<lang>.json", each a flat
// object of id -> text. The game's own language is English ("strings/en.json"); an id the chosen
// language lacks falls back to it. Scene fields name an id as "@id" (see the scene loader).
// An entry "font:<font file>": "<font file>" draws the language's texts of the first face with the
// second (a face that lacks the language's letters).
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/scene_loader.h"

namespace corv {

class StringTable {
 public:
  static constexpr const char* kBaseLanguage = "en";
  static constexpr const char* kFolder = "strings";

  // "strings/<language>.json" of a content folder.
  static std::string file_of(std::string_view language);
  // The languages the content folder has tables for ("en", "de", ...), sorted.
  static std::vector<std::string> languages(const std::string& content_dir);
  // A language tag or locale as written ("de_DE.UTF-8", "pt-BR", "ru") in the form of the table
  // names: lower case, "-" between its parts, without encoding or modifier ("de-de", "pt-br", "ru").
  // "C", "POSIX" and "" give "".
  static std::string normalise(std::string_view tag);

  // Reads the English table, then the one for `language` (any form normalise takes) when it is
  // another: its full tag first ("pt-br"), else its first part ("pt"). A language without a table is
  // reported (a warning) and English is shown. A folder without tables loads as empty.
  void load(const std::string& content_dir, std::string_view language, std::vector<LoadProblem>& problems);
  // Only the one table `language` (already normalised), without the fallback; false when it is
  // missing or does not parse (reported).
  bool load_only(const std::string& content_dir, const std::string& language, std::vector<LoadProblem>& problems);

  // The text of `id` in the chosen language, else English; none when neither has it.
  const std::string* find(std::string_view id) const;
  // The text of `id`, else `fallback` (the built-in English of a text the code shows).
  std::string text(std::string_view id, std::string_view fallback) const;

  const std::string& language() const { return language_; }  // the table shown; "en" when none
  bool empty() const { return chosen_.empty() && base_.empty(); }
  // The ids of the chosen table's texts (the English one's when English is chosen).
  std::vector<std::string> ids() const;
  // The face the chosen language draws instead of `font` (a content path), if it names one.
  const std::string* font_for(std::string_view font) const;

  static constexpr std::string_view kFontPrefix = "font:";

 private:
  using Table = std::map<std::string, std::string, std::less<>>;
  bool read(const std::string& content_dir, const std::string& language, Table& out, Table& fonts,
            std::vector<LoadProblem>& problems);

  std::string language_ = kBaseLanguage;
  Table base_;    // English
  Table chosen_;  // the chosen language when it is not English
  Table fonts_;   // of the chosen language: font -> the face drawn instead
};

// The language of a run: `requested` (--lang, the web page's language) when given, else the first
// of LC_ALL, LC_MESSAGES, LANG that is set when `use_locale` (the desktop), else English.
std::string choose_language(const std::string& requested, bool use_locale);

}  // namespace corv
