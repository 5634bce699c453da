/*
 * Renders strings to textures and keeps them for reuse. get() looks for a finished texture first
 * and asks font() for an open font only on a miss, while sweep() drops entries left unused. The
 * cache owns the textures it returns, so callers must not destroy them or hold them past a sweep.
 */
#include "backends/sdl/sdl_text_cache.h"

namespace corv {

SdlTextCache::~SdlTextCache() {
  for (auto& [key, e] : texts_) SDL_DestroyTexture(e.text.texture);
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
}

TTF_Font* SdlTextCache::font(const std::string& path, int pixel_size) {
  const std::string& file = path.empty() || failed_.count(path) ? std::string(default_font_path) : path;
  const auto key = std::make_pair(file, pixel_size);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(file.c_str(), pixel_size);
  if (!f) {
    // The insert succeeds once per file, so a font that keeps failing is logged a single time.
    if (failed_.insert(file).second) log_.error("font \"" + file + "\" could not be opened: " + TTF_GetError());
    // Ends the recursion below when the default font itself cannot be opened.
    if (file == default_font_path) return nullptr;
    return font(default_font_path, pixel_size);
  }
  fonts_[key] = f;
  return f;
}

SdlTextCache::Text SdlTextCache::get(const std::string& font_path, int pixel_size, const std::string& text,
                                     int wrap_pixels, TextAlign align, std::uint64_t frame) {
  // The key holds the requested path, even if the default font ends up drawing the text.
  const auto key = std::make_tuple(font_path, pixel_size, text, wrap_pixels, static_cast<int>(align));
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.last_used = frame;
    return it->second.text;
  }
  TTF_Font* f = font(font_path, pixel_size);
  if (!f) return {};
  TTF_SetFontWrappedAlign(f, align == TextAlign::left    ? TTF_WRAPPED_ALIGN_LEFT
                             : align == TextAlign::right ? TTF_WRAPPED_ALIGN_RIGHT
                                                         : TTF_WRAPPED_ALIGN_CENTER);
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                  static_cast<Uint32>(wrap_pixels > 0 ? wrap_pixels : 0));
  if (!s) return {};
  Text out;
  out.texture = SDL_CreateTextureFromSurface(renderer_, s);
  out.width = s->w;
  out.height = s->h;
  SDL_FreeSurface(s);
  if (!out.texture) return {};
  SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
  texts_[key] = {out, frame};
  return out;
}

void SdlTextCache::sweep(std::uint64_t frame, std::uint64_t frames) {
  for (auto it = texts_.begin(); it != texts_.end();) {
    // With frames = 60, an entry last used at frame 40 survives frame 100 and goes at 101. The
    // subtraction is unsigned, so `frame` must not be behind last_used.
    if (frame - it->second.last_used > frames) {
      SDL_DestroyTexture(it->second.text.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace corv
