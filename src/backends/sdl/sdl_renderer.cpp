/*
 * Draws a frame from a draw list: world units are mapped to window pixels, names are resolved to
 * textures, and game items, overlays and a software cursor are painted in that order before the
 * window is shown. A waiting capture is served between the game and the overlays, so it holds the
 * game without them. Fingerprints of the list and of what its names stand for let
 * present_if_changed() skip a frame the window already shows. The frame counter advances with each
 * present() and is what the image and text caches are given to tell the age of their entries.
 */
#include "backends/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/content/assets.h"
#include "platform/services/screen_capture.h"

namespace corv {

namespace {

constexpr float kPi = 3.14159265358979f;

// Out-of-range values are clamped before scaling, so the cast cannot wrap; 0.5 gives 127.5, which
// rounds to 128.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

bool intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) { return SDL_IntersectRect(&a, &b, &out); }

}  // namespace

// World space (reference pixels, y up, origin at the centre) to frame pixels (y down).
struct SdlRenderer::ScreenMap {
  float k;         // pixels per reference pixel
  float cx, cy;    // frame centre
  SDL_Rect canvas;
  // A node's local space to frame pixels: p' = [A C; B D] p + (ox, oy).
  struct Local {
    float A, B, C, D, ox, oy;
    Vec2 apply(Vec2 p) const { return {A * p.x + C * p.y + ox, B * p.x + D * p.y + oy}; }
  };
  // World y points up and frame y down, so both terms that feed y are negated. With an identity
  // transform, k = 2 and cy = 300, the local point (0, 10) lands at y = 300 - 20 = 280.
  Local local(const Affine2& t) const {
    return {k * t.a, -k * t.b, k * t.c, -k * t.d, cx + k * t.tx, cy - k * t.ty};
  }
  // Frame pixels per local unit along the image's own axes (x right, y down): the second is negative
  // when the transform mirrors.
  void axis_scales(const Local& m, float& sx, float& sy) const {
    // The second axis is the image's downward one, hence the negated C and D.
    const float ux = m.A, uy = m.B, vx = -m.C, vy = -m.D;
    sx = std::hypot(ux, uy);
    // The cross product divided by sx is the signed extent at right angles to the x axis, so any
    // skew drops out. A vanishing x scale gives 0 instead of a division by zero, and the callers
    // skip such items.
    sy = sx < 1e-6f ? 0 : (ux * vy - uy * vx) / sx;
  }
  // The pixels an SVG sprite is rasterised at: the window scale, times a power of two for enlarged
  // sprites (a sprite of a few units in a panel of scale 100 is enlarged 100 times), so tweens of
  // scale do not rasterise every frame; at most kMaxRaster pixels a side.
  void raster_size(float sx, float sy, const Rect& box, int& pw, int& ph) const {
    constexpr float kMaxRaster = 4096;
    // Dividing by k leaves the item's own enlargement. A scale of 3 is rounded up to 4, so a box
    // 100 units wide at k = 2 gets 100 * 2 * 4 = 800 pixels; a scale of 2.001 stays at 2. Anything
    // up to 1.001 counts as 1, so shrunken sprites keep the window's size.
    const float s = std::max(sx, std::fabs(sy)) / k;
    // A scale a rounding error above a power of two (a turned or composed transform) keeps it.
    const float q = s <= 1.001f ? 1.0f : std::exp2(std::ceil(std::log2(s) - 0.001f));
    pw = static_cast<int>(std::lround(std::min(kMaxRaster, std::fabs(box.w) * k * q)));
    ph = static_cast<int>(std::lround(std::min(kMaxRaster, std::fabs(box.h) * k * q)));
  }
  SDL_Rect rect(const Rect& world) const {
    const float l = cx + world.x * k, r = cx + (world.x + world.w) * k;
    const float top = cy - (world.y + world.h) * k, bottom = cy - world.y * k;
    // Edges are rounded outwards so that partly covered pixels are included: 10.2 to 20.1 becomes
    // x = 10 with width 11.
    const int x0 = static_cast<int>(std::floor(l)), y0 = static_cast<int>(std::floor(top));
    return {x0, y0, static_cast<int>(std::ceil(r)) - x0, static_cast<int>(std::ceil(bottom)) - y0};
  }
};

// The cursor is built from the member content_dir_, as the parameter has been moved from by then;
// this relies on content_dir_ being declared before cursor_. The single white pixel is stretched
// and tinted to draw turned rectangles.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::string content_dir, Log& log)
    : renderer_(renderer), content_dir_(std::move(content_dir)), log_(log), images_(renderer, log),
      texts_(renderer, log), capture_(renderer), cursor_(renderer, content_dir_, log) {
  SDL_Surface* px = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(px, nullptr, 0xffffffffu);
  white_ = SDL_CreateTextureFromSurface(renderer_, px);
  SDL_FreeSurface(px);
  SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  // When the query fails the renderer counts as accelerated, which means frames go through the
  // frame texture.
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// The SDL renderer is not destroyed here and must still exist, because these textures belong to
// it.
SdlRenderer::~SdlRenderer() {
  for (auto& [name, r] : runtime_images_)
    if (r.texture) SDL_DestroyTexture(r.texture);
  if (target_) SDL_DestroyTexture(target_);
  if (white_) SDL_DestroyTexture(white_);
}

// Replacing a picture drops its old texture, and the next draw builds a new one. The counter is
// part of the fingerprints, so a picture replaced under the same name still causes a redraw.
void SdlRenderer::add_image(const std::string& name, std::shared_ptr<const Image> image) {
  RuntimeImage& r = runtime_images_[name];
  if (r.texture) SDL_DestroyTexture(r.texture);
  r = {std::move(image), nullptr};
  ++runtime_images_added_;
}

SDL_Texture* SdlRenderer::runtime_texture(const std::string& name) {
  auto it = runtime_images_.find(name);
  if (it == runtime_images_.end() || !it->second.image) return nullptr;
  RuntimeImage& r = it->second;
  const Image& img = *r.image;
  // The buffer must hold exactly four bytes per pixel, 24 for a 2 x 3 image, since the upload
  // reads that many. An image that does not fit this yields no texture and is not drawn.
  if (!r.texture && img.width > 0 && img.height > 0 &&
      img.rgba.size() == static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4) {
    r.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    if (r.texture) {
      SDL_UpdateTexture(r.texture, nullptr, img.rgba.data(), img.width * 4);
      SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
    } else {
      log_.warning("image " + name + " could not be made into a texture: " + SDL_GetError());
      // With the image gone, later calls return at the first test until add_image() supplies
      // another.
      r.image.reset();  // reported once
    }
  }
  return r.texture;
}

const SdlRenderer::NamedFile& SdlRenderer::named_file(const InternedName& name) {
  // References into an unordered_map survive later insertions, so callers may hold the result
  // while other names are added.
  auto [it, added] = named_files_.try_emplace(name);
  if (!added) return it->second;
  NamedFile& f = it->second;
  const std::string& s = name.str();
  // The capture's name is compared first, so it wins over the prefix and file rules below.
  // Searching backwards from position 0 can match only at the start, which makes the next test a
  // prefix test.
  if (s == ScreenCapture::image_name) {
    f.kind = NamedFile::Kind::capture;
  } else if (s.rfind('@', 0) == 0) {
    f.kind = NamedFile::Kind::runtime;
  } else {
    f.full_path = content_dir_ + "/" + s;
    f.kind = SdlImageCache::is_svg(f.full_path) ? NamedFile::Kind::svg : NamedFile::Kind::content;
  }
  return f;
}

Vec2 SdlRenderer::window_size() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderer::set_cursor(const SpriteRef* image, Vec2 hot_spot, bool force_software) {
  cursor_.set(image && *image ? image->path() : std::string(), hot_spot, force_software);
}

void SdlRenderer::remove_overlay(Overlay* overlay) { std::erase(overlays_, overlay); }

// The texture is kept while the size stays the same. After a failure target_ is null, so the next
// frame that needs it tries again.
bool SdlRenderer::ensure_target(int w, int h) {
  if (target_ && w == target_w_ && h == target_h_) return true;
  if (target_) SDL_DestroyTexture(target_);
  target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target_) {
    log_.error(std::string("frame texture could not be created: ") + SDL_GetError());
    target_w_ = target_h_ = 0;
    return false;
  }
  target_w_ = w;
  target_h_ = h;
  return true;
}

// Remembers the clip last set so that runs of items sharing one make no further SDL calls. This
// holds only while clip changes go through here.
void SdlRenderer::set_clip(const SDL_Rect* clip) {
  if (!clip) {
    if (clip_set_) SDL_RenderSetClipRect(renderer_, nullptr);
    clip_set_ = false;
    return;
  }
  if (clip_set_ && SDL_RectEquals(clip, &current_clip_)) return;
  SDL_RenderSetClipRect(renderer_, clip);
  current_clip_ = *clip;
  clip_set_ = true;
}

std::optional<std::uint64_t> SdlRenderer::picture_of(const DrawList& list) const {
  // drew_capture_ and canvas_ describe the last frame drawn, so the answer fits only the list just
  // drawn or one found equal to it. Both callers keep to that.
  if (drew_capture_ || plain_) return std::nullopt;
  std::uint64_t key = draw_list_fingerprint(list);
  // What the list's names stand for can change under it: a raster or a runtime picture arrives.
  for (const std::uint64_t v : {std::uint64_t(canvas_.x), std::uint64_t(canvas_.y), std::uint64_t(canvas_.w),
                                std::uint64_t(canvas_.h), images_.generation(), runtime_images_added_})
    key = (key ^ v) * 0x100000001b3ull + (key >> 31);
  return key;
}

std::optional<std::uint64_t> SdlRenderer::window_picture_of(const DrawList& list, const CanvasScaler& scaler) {
  // A software cursor is painted into the frame but is not part of the list, so the list alone
  // cannot tell whether the window would change.
  if (plain_ || cursor_.software()) return std::nullopt;
  std::uint64_t key = draw_list_fingerprint(list);
  // Overlays are asked for their items afresh, as their content can change while the game's list
  // does not.
  overlay_list_.items.clear();
  for (Overlay* o : overlays_) o->emit_draw(overlay_list_.items);
  // The scaler's match is multiplied by a million before the cast to an integer, so 0.5 counts as
  // 500000 instead of being cut to 0.
  const Vec2 size = window_size();
  // A drawn capture shows the pixels of its last copy.
  for (const std::uint64_t v :
       {draw_list_fingerprint(overlay_list_), std::uint64_t(size.x), std::uint64_t(size.y),
        std::uint64_t(scaler.match * 1e6f), std::uint64_t(scaler.reference_size.x), std::uint64_t(scaler.reference_size.y),
        std::uint64_t(list.reference_size.x), std::uint64_t(list.reference_size.y), images_.generation(),
        runtime_images_added_, std::uint64_t(capture_.copies())})
    key = (key ^ v) * 0x100000001b3ull + (key >> 31);
  return key;
}

bool SdlRenderer::present_if_changed(const DrawList& list, const CanvasScaler& scaler) {
  const std::optional<std::uint64_t> shown = window_picture_of(list, scaler);
  // Two empty optionals compare equal, so the first test is needed to keep a picture that cannot
  // be told from being skipped.
  if (shown && shown == shown_) {
    // The picture is the one shown: a capture waiting for it ends without drawing, if it holds it.
    const std::optional<std::uint64_t> game = capture_.waiting() ? picture_of(list) : std::nullopt;
    if (!capture_.waiting() || (game && capture_.holds(*game))) {
      if (capture_.waiting()) capture_.game_drawn(nullptr, canvas_, game);
      // A skipped frame is reported to the capture just as a drawn one is.
      capture_.frame_presented();
      return false;
    }
  }
  // Drawing may load images or copy a capture, which changes the inputs of the fingerprint, so it
  // is worked out again afterwards instead of reusing the value from above.
  present(list, scaler);
  // The capture copied in this frame is part of what the window shows from now on.
  shown_ = window_picture_of(list, scaler);
  return true;
}

// Works out raster sizes with the same functions as draw_item(), so that the size asked for ahead
// is the one looked up when drawing. The frame centre stays 0 because only scales are needed, and
// the scaler is that of the last present().
void SdlRenderer::prepare(const std::vector<DrawItem>& items) {
  const Vec2 size = window_size();
  ScreenMap map{};
  map.k = scaler_.scale_for({std::max(1.0f, size.x), std::max(1.0f, size.y)});
  for (const DrawItem& item : items) {
    if (item.kind != DrawItem::Kind::sprite || item.image.empty()) continue;
    const NamedFile& file = named_file(item.image);
    if (file.kind != NamedFile::Kind::svg) continue;
    float sx = 0, sy = 0;
    map.axis_scales(map.local(item.transform), sx, sy);
    if (sx < 1e-6f || std::fabs(sy) < 1e-6f) continue;
    int pw = 0, ph = 0;
    map.raster_size(sx, sy, item.local, pw, ph);
    images_.prepare(file.full_path, pw, ph);
  }
}

void SdlRenderer::present(const DrawList& list, const CanvasScaler& scaler) {
  ++frame_;
  ++draws_;
  // What the window shows is unknown from here until present_if_changed() records it, so a direct
  // call to present() is followed by a full draw.
  shown_.reset();
  scaler_ = scaler;
  // The list's reference size takes precedence over the one in the scaler passed in.
  scaler_.reference_size = list.reference_size;
  const Vec2 size = window_size();
  const int w = std::max(1, static_cast<int>(size.x)), h = std::max(1, static_cast<int>(size.y));
  const bool direct = draws_to_window();
  // A null target_ also makes save_screenshot() read the window, so an old frame texture must not
  // linger here.
  if (direct && target_) {
    SDL_DestroyTexture(target_);
    target_ = nullptr;
    target_w_ = target_h_ = 0;
  }
  if (!direct && !ensure_target(w, h)) return;
  SDL_Texture* frame = direct ? nullptr : target_;

  ScreenMap map;
  map.k = scaler_.scale_for({static_cast<float>(w), static_cast<float>(h)});
  map.cx = w / 2.0f;
  map.cy = h / 2.0f;
  const Vec2 half = list.reference_size * 0.5f;
  // At k = 1 a 1920 x 1080 canvas in a 1920 x 1200 window spans y from 600 - 540 = 60 to 1140,
  // which leaves bars of 60 pixels above and below.
  const SDL_Rect canvas = map.rect({-half.x, -half.y, list.reference_size.x, list.reference_size.y});
  const SDL_Rect whole{0, 0, w, h};
  // An empty canvas makes draw_items() return at once.
  if (!intersect(canvas, whole, map.canvas)) map.canvas = {0, 0, 0, 0};
  canvas_ = map.canvas;

  SDL_SetRenderTarget(renderer_, frame);
  clip_set_ = true;  // force the first set_clip
  set_clip(nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  // The whole target is cleared to black first, which gives the bars; the list's colour then fills
  // the canvas alone.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const Color cc = list.clear_color;
  SDL_SetRenderDrawColor(renderer_, channel(cc.r), channel(cc.g), channel(cc.b), 255);
  SDL_RenderFillRect(renderer_, &map.canvas);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

  // Reset before the game's items are drawn, since picture_of() reads it straight afterwards.
  drew_capture_ = false;
  draw_items(list.items, map);
  set_clip(nullptr);
  // This has to come before the overlays are drawn, or they would end up in the capture.
  if (capture_.waiting()) capture_.game_drawn(frame, map.canvas, picture_of(list));

  overlay_items_.clear();
  for (Overlay* o : overlays_) o->emit_draw(overlay_items_);
  draw_items(overlay_items_, map);
  set_clip(nullptr);

  if (!direct) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // The finished frame replaces the window's pixels, so its alpha must not take part.
    SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
  }
  cursor_.draw_software();
  SDL_RenderPresent(renderer_);
  capture_.frame_presented();

  // Sweeping runs on each 120th drawn frame. Skipped frames do not advance frame_, so a still
  // picture does not age the textures it uses.
  if (frame_ % 120 == 0) {
    images_.sweep(frame_, 600);
    texts_.sweep(frame_, 240);
  }
}

void SdlRenderer::draw_items(const DrawItems& items, const ScreenMap& map) {
  if (map.canvas.w <= 0 || map.canvas.h <= 0) return;
  for (const DrawItem& item : items) draw_item(item, map);
}

void SdlRenderer::draw_item(const DrawItem& item, const ScreenMap& map) {
  if (item.color.a <= 0) return;
  SDL_Rect clip = map.canvas;
  // An item whose clip lies wholly outside the canvas is skipped before any texture is looked up.
  if (item.clip && !intersect(map.rect(*item.clip), map.canvas, clip)) return;
  set_clip(&clip);

  const ScreenMap::Local m = map.local(item.transform);
  // The image's own axes (x right, y down) in frame pixels per local unit: a rotation, then a scale.
  float sx = 0, sy = 0;
  map.axis_scales(m, sx, sy);
  if (sx < 1e-6f || std::fabs(sy) < 1e-6f) return;
  // Frame y points down, so a positive angle is clockwise, as SDL expects. A transform mirrored in
  // x comes out as a half turn with a negative sy, and the vertical flip then completes the
  // mirror.
  const float angle = std::atan2(m.B, m.A) * 180.0f / kPi;
  // The tolerance keeps rounding errors in a composed transform from forcing the slower rotated
  // path.
  const bool turned = std::fabs(angle) > 0.01f;
  // A mirroring scale flips the image vertically (after its rotation); the sprite's own flags add theirs.
  int flip_bits = sy < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
  if (item.kind == DrawItem::Kind::sprite) {
    // Exclusive or lets a sprite's own flag cancel a flip that the transform already brought in.
    if (item.flip_x) flip_bits ^= SDL_FLIP_HORIZONTAL;
    if (item.flip_y) flip_bits ^= SDL_FLIP_VERTICAL;
  }
  const auto flip = static_cast<SDL_RendererFlip>(flip_bits);

  Rect local = item.local;
  SDL_Texture* texture = nullptr;
  const Uint8 r = channel(item.color.r), g = channel(item.color.g), b = channel(item.color.b),
              a = channel(item.color.a);

  switch (item.kind) {
    case DrawItem::Kind::rect:
      texture = white_;
      break;
    case DrawItem::Kind::sprite: {
      if (item.image.empty()) break;
      const NamedFile& file = named_file(item.image);
      if (file.kind == NamedFile::Kind::capture) {
        texture = capture_.texture();
        drew_capture_ = true;
      } else if (file.kind == NamedFile::Kind::runtime) {
        texture = runtime_texture(item.image);
      } else {
        int pw = 0, ph = 0;
        // Other image files are requested with a size of 0 x 0, as the drawn size matters only for
        // SVG.
        if (file.kind == NamedFile::Kind::svg) map.raster_size(sx, sy, local, pw, ph);
        texture = images_.get(file.full_path, pw, ph, frame_);
      }
      break;
    }
    case DrawItem::Kind::text: {
      if (item.text.empty() || item.font_size <= 0) return;
      const float px_per_unit = std::fabs(sy);
      // Text is rendered at its size on screen and measured back in local units. A size of 24 at
      // 1.5 pixels per unit gives 36 pixels and 24 / 36 units per pixel, so a 300 unit box wraps
      // at 450 pixels. Beyond 512 pixels the texture is enlarged instead, and the layout still
      // holds.
      const int ps = std::clamp(static_cast<int>(std::lround(item.font_size * px_per_unit)), 1, 512);
      const float units_per_px = item.font_size / static_cast<float>(ps);
      const int wrap = item.local.w > 0 ? static_cast<int>(std::lround(item.local.w / units_per_px)) : 0;
      static const std::string default_font;
      const std::string& font = item.font.empty() ? default_font : named_file(item.font).full_path;
      const SdlTextCache::Text t = texts_.get(font, ps, item.text, wrap, item.align, frame_);
      if (!t.texture) return;
      texture = t.texture;
      const float lw = t.width * units_per_px, lh = t.height * units_per_px;
      float x = item.local.x + (item.local.w - lw) / 2;
      if (item.align == TextAlign::left) x = item.local.x;
      if (item.align == TextAlign::right) x = item.local.x + item.local.w - lw;
      // The item's box gives way to the text's own, centred vertically, so the texture is not
      // stretched to fill the box. Text taller than the box sticks out evenly above and below.
      local = {x, item.local.y + (item.local.h - lh) / 2, lw, lh};
      break;
    }
  }
  if (!texture) return;

  // The centre is mapped and the box laid around it because SDL turns a texture about the middle
  // of its destination.
  const Vec2 centre = m.apply({local.x + local.w / 2, local.y + local.h / 2});
  // Sizes are taken as positive since mirroring is passed on separately as flip flags.
  const float dw = sx * std::fabs(local.w), dh = std::fabs(sy) * std::fabs(local.h);
  const SDL_FRect dst{centre.x - dw / 2, centre.y - dh / 2, dw, dh};

  // Unturned items cover the pixels whose centres they contain: edges are rounded here, as the software
  // renderer would truncate them and leave a seam between items that meet at a fractional pixel.
  const int x0 = static_cast<int>(std::lround(dst.x)), y0 = static_cast<int>(std::lround(dst.y));
  // The far edge is rounded itself, not the width: items spanning 0 to 10.5 and 10.5 to 20 both
  // round the shared edge to 11 and meet there.
  const SDL_Rect snapped{x0, y0, static_cast<int>(std::lround(dst.x + dst.w)) - x0,
                         static_cast<int>(std::lround(dst.y + dst.h)) - y0};
  // A plain fill cannot be rotated, so turned rectangles go on to the textured path with white_.
  if (item.kind == DrawItem::Kind::rect && !turned) {
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    SDL_RenderFillRect(renderer_, &snapped);
    return;
  }
  // Textures are shared between items and keep their last tint, so colour and alpha are set before
  // each textured draw.
  SDL_SetTextureColorMod(texture, r, g, b);
  SDL_SetTextureAlphaMod(texture, a);
  if (!turned && flip == SDL_FLIP_NONE) {
    // An opaque picture drawn whole at its own size (a room's backdrop) is copied without blending.
    if (item.kind == DrawItem::Kind::sprite) {
      int tw = 0, th = 0;
      SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
      // Skipping the blend gives the same pixels only if nothing is translucent or scaled, hence
      // the tests of alpha, size and opacity.
      const bool copy = !plain_ && a == 255 && snapped.w == tw && snapped.h == th && images_.opaque(texture);
      SDL_SetTextureBlendMode(texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    SDL_RenderCopy(renderer_, texture, nullptr, &snapped);
  } else {
    // An earlier unblended copy may have left this texture's mode at none. Rotated drawing needs
    // blending, and it uses the unrounded box.
    if (item.kind == DrawItem::Kind::sprite) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, angle, nullptr, flip);
  }
}

bool SdlRenderer::save_screenshot(const std::string& path, std::string& error) {
  // A missing frame texture is an error only when frames are not drawn straight into the window.
  if (frame_ == 0 || (!target_ && !draws_to_window())) {
    error = "no frame has been drawn";
    return false;
  }
  return save_texture_png(renderer_, target_, nullptr, path, error);
}

}  // namespace corv
