/*
 * Loads the per-language JSON tables into three maps and answers lookups from them. A load clears
 * all three, lists the tables present, reads English into base_, then turns the requested tag into
 * a table name and reads that table into chosen_. Lookups try chosen_ first and then base_, while
 * language_ tells which of the two is being shown. A loader has to run before the lookups find
 * anything, and the next load ends the life of every pointer they returned.
 */
#include "platform/content/string_table.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/base/json.h"

namespace corv {

std::string StringTable::file_of(std::string_view language) {
  return std::string(kFolder) + "/" + std::string(language) + ".json";
}

// A folder that is missing or can't be opened gives an empty list, because the iterator reports
// through ec instead of throwing. load takes that empty list to mean a game without tables.
std::vector<std::string> StringTable::languages(const std::string& content_dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(content_dir + "/" + kFolder, ec)) {
    const auto& p = entry.path();
    if (entry.is_regular_file(ec) && p.extension() == ".json") out.push_back(p.stem().string());
  }
  // Directory order is unspecified, so the names are sorted to give the same list on every
  // machine.
  std::sort(out.begin(), out.end());
  return out;
}

std::string StringTable::normalise(std::string_view tag) {
  // find gives npos for a mark that is absent, so min picks whichever mark comes first, or the
  // whole tag when there is neither. "de_DE.UTF-8" is cut to "de_DE" and comes out as "de-de".
  tag = tag.substr(0, std::min(tag.find('.'), tag.find('@')));
  std::string out;
  for (const char c : tag) {
    if (c == '_' || c == '-') out += '-';
    else if (std::isalnum(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    else return "";  // not a language tag (no path may come of it)
  }
  if (out == "c" || out == "posix") return "";
  return out;
}

bool StringTable::read(const std::string& content_dir, const std::string& language, Table& out, Table& fonts,
                       std::vector<LoadProblem>& problems) {
  const std::string file = file_of(language);
  std::ifstream in(content_dir + "/" + file, std::ios::binary);
  // A missing file adds no problem here; load_only makes that report itself.
  if (!in) return false;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const Json doc = parse_content_json(file, text, problems, "id");
  if (doc.is_null()) return false;
  if (!doc.is_object()) {
    problems.push_back({file, "", "", "a string table must hold a JSON object of id -> text"});
    return false;
  }
  for (const auto& [id, value] : doc.items()) {
    // An entry that isn't a text is reported and left out, but the other entries still load and
    // the read still succeeds.
    if (!value.is_string()) problems.push_back({file, "", id, "expected a text, found " + value.dump()});
    else if (id.starts_with(kFontPrefix)) fonts[id.substr(kFontPrefix.size())] = value.get<std::string>();
    else out[id] = value.get<std::string>();
  }
  return true;
}

void StringTable::load(const std::string& content_dir, std::string_view language, std::vector<LoadProblem>& problems) {
  base_.clear();
  chosen_.clear();
  fonts_.clear();
  // Set before anything can return early, so every path that finds no other table leaves English
  // as the language shown.
  language_ = kBaseLanguage;
  const auto have = languages(content_dir);
  if (have.empty()) return;
  auto has = [&](const std::string& l) { return std::find(have.begin(), have.end(), l) != have.end(); };
  Table base_fonts;  // English draws the faces the scene names
  read(content_dir, kBaseLanguage, base_, base_fonts, problems);
  const std::string tag = normalise(language);
  // With only "pt.json" present, "pt-br" becomes "pt". A tag without "-" stays whole, since substr
  // up to npos keeps everything.
  std::string pick = has(tag) ? tag : tag.substr(0, tag.find('-'));
  if (pick.empty() || pick == kBaseLanguage) return;
  if (!has(pick)) {
    problems.push_back({file_of(pick), "", "",
                        "no texts for the language \"" + std::string(language) + "\": the game is shown in English",
                        false});
    return;
  }
  // read fails only before it stores its first entry, so after a failure chosen_ is still empty
  // and language_ rightly stays English.
  if (read(content_dir, pick, chosen_, fonts_, problems)) language_ = pick;
}

bool StringTable::load_only(const std::string& content_dir, const std::string& language, std::vector<LoadProblem>& problems) {
  base_.clear();
  chosen_.clear();
  fonts_.clear();
  language_ = language;
  // English must go into base_ and other languages into chosen_, because ids() picks the map by
  // comparing language_ with the base language.
  if (!read(content_dir, language, language == kBaseLanguage ? base_ : chosen_, fonts_, problems)) {
    if (!std::filesystem::exists(content_dir + "/" + file_of(language)))
      problems.push_back({file_of(language), "", "", "no such string table"});
    return false;
  }
  return true;
}

// The pointer leads into the map and is valid until the next load. An id whose text is empty
// counts as found, so it doesn't fall back.
const std::string* StringTable::find(std::string_view id) const {
  if (auto it = chosen_.find(id); it != chosen_.end()) return &it->second;
  if (auto it = base_.find(id); it != base_.end()) return &it->second;
  return nullptr;
}

std::string StringTable::text(std::string_view id, std::string_view fallback) const {
  const std::string* t = find(id);
  return t ? *t : std::string(fallback);
}

std::vector<std::string> StringTable::ids() const {
  std::vector<std::string> out;
  for (const auto& [id, _] : language_ == kBaseLanguage ? base_ : chosen_) out.push_back(id);
  return out;
}

const std::string* StringTable::font_for(std::string_view font) const {
  const auto it = fonts_.find(font);
  return it == fonts_.end() ? nullptr : &it->second;
}

// The value is returned as written, for load to normalise. An empty variable is skipped, but "C"
// counts as set: LC_ALL=C gives English even when LANG is "de_DE.UTF-8".
std::string choose_language(const std::string& requested, bool use_locale) {
  if (!requested.empty()) return requested;
  if (use_locale)
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
      if (const char* v = std::getenv(name); v && *v) return v;
  return StringTable::kBaseLanguage;
}

}  // namespace corv
