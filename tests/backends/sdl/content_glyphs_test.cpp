// Every character the built-in game and the starter game show has a glyph in the font it is drawn
// with: the texts of the scene as loaded (CORV_LONG=1: also after each paragraph of the built-in
// game's walkthrough, the texts the game sets as it plays), checked against the content's (cut-down)
// font files, or the desktop's default font for a text with none.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/starter_game.h"
#include "backends/sdl/sdl_text_cache.h"
#include "headless_game.h"
#include "platform/widgets/text_label.h"

namespace corv {
namespace {

using corv::testing::HeadlessGame;

// Code points of UTF-8 text; a malformed byte is taken as U+FFFD.
std::vector<char32_t> code_points(const std::string& s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + extra >= s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(c);
    i += extra + 1;
  }
  return out;
}

// The characters of every text in the tree (shown or not), by the font file that draws them.
void collect(const Node& node, const std::string& content, std::map<std::string, std::set<char32_t>>& texts) {
  for (const auto& c : node.components())
    if (const auto* label = dynamic_cast<const TextLabel*>(c.get())) {
      const std::string font = label->font.path.empty() ? default_font_path : content + "/" + label->font.path;
      for (char32_t cp : code_points(label->text)) texts[font].insert(cp);
    }
  for (const auto& child : node.children()) collect(*child, content, texts);
}

// The characters of `texts` that their font has no glyph for, as "font: U+XXXX ...".
std::vector<std::string> missing_glyphs(const std::map<std::string, std::set<char32_t>>& texts) {
  std::vector<std::string> missing;
  for (const auto& [path, chars] : texts) {
    TTF_Font* font = TTF_OpenFont(path.c_str(), 16);
    if (!font) {
      missing.push_back(path + ": cannot be opened: " + TTF_GetError());
      continue;
    }
    for (char32_t cp : chars)
      if (cp >= 0x20 && !TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp))) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
        missing.push_back(path + ": " + code);
      }
    TTF_CloseFont(font);
  }
  return missing;
}

struct ContentGlyphs : ::testing::Test {
  ContentGlyphs() { TTF_Init(); }
  ~ContentGlyphs() override { TTF_Quit(); }
  corv::testing::ScratchFolder data{"corv-glyphs"};

  BackendOptions options(const std::string& content) const {
    BackendOptions o;
    o.content_dir = content;
    o.data_dir = data.path().string();
    o.log_level = LogLevel::error;
    o.scripted = true;
    return o;
  }
  ComponentRegistry registry() const {
    ComponentRegistry r;
    register_all_components(r);
    return r;
  }
};

TEST_F(ContentGlyphs, EveryTextOfTheBuiltInGameHasItsGlyphs) {
  const std::string content = corv::testing::builtin_scene_dir();
  const ComponentRegistry reg = registry();
  HeadlessGame game(options(content), reg);
  std::map<std::string, std::set<char32_t>> texts;
  collect(game.scene().root(), content, texts);
  if (std::getenv("CORV_LONG"))
    for (const std::string& paragraph : corv::testing::walkthrough_paragraphs()) {
      if (!game.run(paragraph, "walkthrough.script")) break;
      collect(game.scene().root(), content, texts);
    }
  ASSERT_GE(texts.size(), 3u) << "the game's three faces draw texts";
  std::size_t chars = 0;
  for (const auto& [font, set] : texts) chars += set.size();
  EXPECT_GT(chars, 60u);
  EXPECT_EQ(missing_glyphs(texts), std::vector<std::string>{});
}

TEST_F(ContentGlyphs, EveryTextOfTheStarterGameHasItsGlyphs) {
  corv::testing::ScratchFolder folder{"corv-glyphs-starter"};
  const std::string content = (folder.path() / "game").string();
  std::string error;
  ASSERT_TRUE(write_starter_game(content, error)) << error;
  const ComponentRegistry reg = registry();
  HeadlessGame game(options(content), reg);
  game.run("wait 1\n");
  std::map<std::string, std::set<char32_t>> texts;
  collect(game.scene().root(), content, texts);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(missing_glyphs(texts), std::vector<std::string>{});
}

// The check itself: a character the font lacks is reported, one it has is not.
TEST_F(ContentGlyphs, ACharacterTheFontLacksIsReported) {
  const std::string lining = corv::testing::builtin_scene_dir() + "/fonts/EBGaramond08-Lining.ttf";
  const std::map<std::string, std::set<char32_t>> texts{{lining, {U'7', U'\u0416', U'\u4E00'}}};
  EXPECT_EQ(missing_glyphs(texts), std::vector<std::string>{lining + ": U+4E00"});
  EXPECT_EQ(code_points("a\xC2\xB7\xD0\x96\xE2\x80\xA6"), (std::vector<char32_t>{U'a', 0xB7, 0x416, 0x2026}));
}

}  // namespace
}  // namespace corv
