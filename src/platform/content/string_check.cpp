/*
 * Compares each language's string table with the ids the scene and the game's code name, then
 * looks for characters the labels' fonts can't draw. For each language the ids are checked first,
 * as warnings about texts missing or unused. Then a scene is walked with that language's texts in
 * its labels: the caller's English one if given, else one loaded on the spot. Fonts read and glyph
 * reports made are shared across the languages, so neither repeats. Findings are appended to the
 * caller's problem list.
 */
#include "platform/content/string_check.h"

#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "platform/base/log.h"
#include "platform/base/utf8.h"
#include "platform/content/assets.h"
#include "platform/content/font_coverage.h"
#include "platform/content/settings.h"
#include "platform/content/string_table.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/widgets/text_label.h"

namespace corv {

namespace {

// Where `"id":` stands in a table's text (line and column from 1), for the problem's place.
std::pair<int, int> key_position(const std::string& text, const std::string& id) {
  // Dumping the id as JSON adds the quotes and escapes, so the search for b can't stop inside
  // "ab".
  const std::string key = Json(id).dump();
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
    std::size_t after = at + key.size();
    while (after < text.size() && (text[after] == ' ' || text[after] == '\t')) ++after;
    // The same quoted text may also stand as a value. In {"a": "b", "b": "x"} the first "b" is
    // followed by a comma and passed over; the second has the colon.
    if (after >= text.size() || text[after] != ':') continue;
    int line = 1;
    std::size_t line_start = 0;
    for (std::size_t i = 0; i < at; ++i)
      if (text[i] == '\n') {
        ++line;
        line_start = i + 1;
      }
    return {line, static_cast<int>(at - line_start) + 1};
  }
  return {0, 0};
}

std::string read_file(const std::string& path) {
  // A file that can't be opened reads as empty text, which leaves its problems without a position.
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The ids of one language's table: those missing and those nothing names.
void check_ids(const std::string& content_dir, const std::string& language, const std::set<std::string>& scene_ids,
               const std::set<std::string>& code_ids, std::vector<LoadProblem>& problems) {
  StringTable table;
  if (!table.load_only(content_dir, language, problems)) return;
  const std::string file = StringTable::file_of(language);
  const bool base = language == StringTable::kBaseLanguage;
  // The scene's ids missing from the English table are the loader's errors; the code's have their own English.
  if (!base)
    for (const auto* ids : {&scene_ids, &code_ids})
      for (const auto& id : *ids)
        if (!table.find(id)) problems.push_back({file, "", id, "no text for \"" + id + "\": the English one is shown", false});
  const std::string text = read_file(content_dir + "/" + file);
  for (const auto& id : table.ids()) {
    if (scene_ids.count(id) || code_ids.count(id)) continue;
    LoadProblem p{file, "", id, "unused text: neither the scene nor the game names \"" + id + "\"", false};
    std::tie(p.line, p.column) = key_position(text, id);
    problems.push_back(std::move(p));
  }
}

// The fonts of one check, each read once.
class Fonts {
 public:
  explicit Fonts(const AssetLibrary& assets) : assets_(assets) {}
  // The coverage of a content font; null (reported once) when it cannot be read.
  const FontCoverage* get(const std::string& path, std::vector<LoadProblem>& problems) {
    // A failed font keeps its entry with ok false, so later calls return null without a second
    // report. Map entries don't move, so returned pointers last as long as this object.
    auto [it, added] = fonts_.try_emplace(path);
    if (added) {
      std::string error;
      it->second.ok = it->second.coverage.load(assets_.full_path(path), error);
      if (!it->second.ok) problems.push_back({path, "", "", "glyphs not checked: " + error, false});
    }
    return it->second.ok ? &it->second.coverage : nullptr;
  }

 private:
  struct Entry {
    FontCoverage coverage;
    bool ok = false;
  };
  const AssetLibrary& assets_;
  std::map<std::string, Entry> fonts_;
};

void check_glyphs(const Node& node, const std::string& language, Fonts& fonts, std::set<std::string>& reported,
                  std::vector<LoadProblem>& problems) {
  for (const auto& component : node.components()) {
    const auto* label = dynamic_cast<const TextLabel*>(component.get());
    const FontCoverage* font = label && !label->font.path.empty() ? fonts.get(label->font.path, problems) : nullptr;
    if (!font) continue;
    std::string missing;
    // Lists each missing character once per label, in order of first appearance. Control
    // characters such as line breaks need no glyph and are skipped.
    std::set<char32_t> seen;
    for (const char32_t c : decode_utf8(label->text))
      if (c >= 0x20 && !font->has(c) && seen.insert(c).second) missing += (missing.empty() ? "" : ", ") + describe_code_point(c);
    // A text the languages share is reported once.
    if (!missing.empty() && reported.insert(node.path() + "\n" + missing).second)
      problems.push_back({"scene.json", node.path(), "Text.text",
                          "the font \"" + label->font.path + "\" has no glyph for " + missing + " (" + language + ")"});
  }
  for (const auto& child : node.children()) check_glyphs(*child, language, fonts, reported, problems);
}

}  // namespace

void check_string_tables(const std::string& content_dir, const ComponentRegistry& registry,
                         const std::vector<std::string>& scene_ids, const std::vector<std::string>& code_ids,
                         std::vector<LoadProblem>& problems, const Scene* english) {
  const auto languages = StringTable::languages(content_dir);
  if (languages.empty()) return;
  const std::set<std::string> in_scene(scene_ids.begin(), scene_ids.end());
  std::set<std::string> in_code(code_ids.begin(), code_ids.end());
  // An id named by both scene and code counts as the scene's, or check_ids would report it missing
  // twice.
  for (const auto& id : in_scene) in_code.erase(id);
  AssetLibrary assets(content_dir);
  Fonts fonts(assets);
  std::set<std::string> reported;
  for (const auto& language : languages) {
    check_ids(content_dir, language, in_scene, in_code, problems);
    if (english && language == StringTable::kBaseLanguage) {
      check_glyphs(english->root(), language, fonts, reported, problems);
      continue;
    }
    // The scene as the player of this language sees it (its load problems are the English load's).
    SilentLog log;
    Settings settings;
    StringTable strings;
    // Dropped on purpose: check_ids has already loaded this language's table with the real problem
    // list.
    std::vector<LoadProblem> ignored;
    strings.load(content_dir, language, ignored);
    AssetLibrary scene_assets(content_dir);
    // The scene is given pointers to the locals above, so they are declared first and outlive it.
    Scene scene(Services{.log = &log, .assets = &scene_assets, .settings = &settings, .strings = &strings}, &registry);
    load_scene(scene, {content_dir, "scene.json", {}});
    check_glyphs(scene.root(), language, fonts, reported, problems);
  }
}

}  // namespace corv
