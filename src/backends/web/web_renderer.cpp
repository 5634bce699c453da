/*
 * Turns a draw list into a float buffer and a text buffer, sends both to the page in one call and
 * keeps a capture when one is asked for. pack_frame fills frame_, show_frame draws it or skips a
 * hidden one, and take_capture settles a waiting request, whose callbacks wait for deliver. Two
 * remembered frames save work: shown_ lets an unchanged frame be skipped, and captured_ holds a
 * capture as packed data until an item shows it. Pictures and fonts travel as numbers, defined on
 * the page at first use.
 */
#include "backends/web/web_renderer.h"

#include <emscripten/emscripten.h>

#include <cmath>

#include "platform/content/assets.h"

// The page side lives in web/corvanth-runtime.js (Module.corv); these are its entry points.
// target: 0 the canvas, 1 the canvas and then a copy of it on the capture canvas, 2 the capture canvas.
EM_JS(void, corv_js_present,
      (const float* items, int count, const char* texts, int texts_len, float r, float g, float b, float ref_w,
       float ref_h, float k, float width, float height, int target),
      { Module.corv.present(items, count, texts, texts_len, r, g, b, ref_w, ref_h, k, width, height, target); });
EM_JS(void, corv_js_define_image, (int id, const char* path), { Module.corv.defineImage(id, UTF8ToString(path)); });
EM_JS(void, corv_js_define_font, (int id, const char* path), { Module.corv.defineFont(id, UTF8ToString(path)); });
// subarray gives a view of the program's memory, not a copy, so it is good only while the caller's
// pixels stay alive.
EM_JS(void, corv_js_add_image, (const char* name, const std::uint8_t* rgba, int width, int height),
      { Module.corv.addImage(UTF8ToString(name), HEAPU8.subarray(rgba, rgba + width * height * 4), width, height); });
EM_JS(int, corv_js_take_stale, (), { return Module.corv.takeStale() ? 1 : 0; });
EM_JS(int, corv_js_canvas_width, (), { return Module.corv.canvas.width; });
EM_JS(int, corv_js_canvas_height, (), { return Module.corv.canvas.height; });
EM_JS(void, corv_js_set_cursor, (const char* path, float x, float y),
      { Module.corv.setCursor(UTF8ToString(path), x, y); });

namespace corv {

// Requests made before the same frame share one capture; an empty `done` still asks for it but
// adds no callback.
void WebCapture::request(std::function<void()> done) {
  waiting_ = true;
  if (done) pending_.push_back(std::move(done));
}

void WebCapture::frame_drawn(int width, int height) {
  if (!waiting_) return;
  waiting_ = false;
  available_ = true;
  width_ = width;
  height_ = height;
  for (auto& f : pending_) ended_.push_back(std::move(f));
  pending_.clear();
}

void WebCapture::deliver() {
  // The list is moved out before any callback runs, so a callback that leads to another
  // frame_drawn cannot change it under the loop.
  auto done = std::move(ended_);
  ended_.clear();
  for (auto& f : done) f();
}

bool WebCapture::save_png(const std::string&, std::string& error) {
  error = "the web build keeps captures on the page and cannot save them as files";
  return false;
}

// The capture's name gets -1 in advance, so image_id never defines it on the page and pack can
// tell it by its sign.
WebRenderer::WebRenderer() { images_[ScreenCapture::image_name] = -1; }

Vec2 WebRenderer::window_size() const {
  return {static_cast<float>(corv_js_canvas_width()), static_cast<float>(corv_js_canvas_height())};
}

void WebRenderer::add_image(const std::string& name, std::shared_ptr<const Image> image) {
  // The page reads width * height * 4 bytes from the pointer, so the buffer must match exactly: a
  // 2 x 3 image needs 24 bytes.
  if (!image || image->width <= 0 || image->height <= 0 ||
      image->rgba.size() != static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4)
    return;
  corv_js_add_image(name.c_str(), image->rgba.data(), image->width, image->height);
  // A packed frame holds only picture numbers and would compare equal after new pixels arrive
  // under an old name, so the next frame is made to draw.
  shown_.reset();
}

int WebRenderer::image_id(const std::string& path) {
  // The size is read before the insertion. With the capture's entry already there, the first
  // picture gets 1 and the next 2.
  auto [it, added] = images_.try_emplace(path, static_cast<int>(images_.size()));
  if (added) corv_js_define_image(it->second, path.c_str());
  return it->second;
}

int WebRenderer::font_id(const std::string& path) {
  // 0 is kept for an item without a font; real fonts count from 1.
  if (path.empty()) return 0;
  auto [it, added] = fonts_.try_emplace(path, static_cast<int>(fonts_.size()) + 1);
  if (added) corv_js_define_font(it->second, path.c_str());
  return it->second;
}

void WebRenderer::pack(const DrawItem& item) {
  if (item.color.a <= 0) return;
  float image = 0, font = 0, size = item.font_size;
  switch (item.kind) {
    case DrawItem::Kind::rect: break;
    case DrawItem::Kind::sprite:
      if (item.image.empty()) return;
      image = static_cast<float>(image_id(item.image));
      if (image < 0) frame_.shows_capture = true;
      break;
    case DrawItem::Kind::text:
      if (item.text.empty() || item.font_size <= 0) return;
      // A text item uses the image slot for where its text starts in the shared buffer. After
      // "Play", the text "Quit" has start 4 and length 4.
      image = static_cast<float>(frame_.texts.size());
      font = static_cast<float>(font_id(item.font));
      frame_.texts += item.text;
      // The text's length goes in the source slot.
      break;
  }
  const int align = item.align == TextAlign::left ? 0 : item.align == TextAlign::right ? 2 : 1;
  // Bits 0 to 2 are flip x, flip y and clip, and the alignment starts at bit 3: a clipped,
  // right-aligned item gives 4 + (2 << 3) = 20.
  const int flags = (item.flip_x ? 1 : 0) | (item.flip_y ? 2 : 0) | (item.clip ? 4 : 0) | (align << 3);
  const Affine2& t = item.transform;
  const Rect clip = item.clip.value_or(Rect{});
  const float kind = static_cast<float>(static_cast<int>(item.kind));
  const float src_x = item.kind == DrawItem::Kind::text ? static_cast<float>(item.text.size()) : item.source.x;
  // A value added here needs kStride and the page's reader changed with it; with too few values
  // the rest would silently be zero.
  const float values[kStride] = {kind,         t.a,           t.b,           t.c,           t.d,
                                 t.tx,         t.ty,          item.local.x,  item.local.y,  item.local.w,
                                 item.local.h, item.color.r,  item.color.g,  item.color.b,  item.color.a,
                                 src_x,        item.source.y, item.source.w, item.source.h, static_cast<float>(flags),
                                 clip.x,       clip.y,        clip.w,        clip.h,        image,
                                 font,         size};
  frame_.items.insert(frame_.items.end(), values, values + kStride);
}

void WebRenderer::present(const DrawList& list, const CanvasScaler& scaler) {
  pack_frame(list, scaler);
  show_frame();
}

bool WebRenderer::present_if_changed(const DrawList& list, const CanvasScaler& scaler) {
  pack_frame(list, scaler);
  const bool stale = corv_js_take_stale() != 0;
  // A frame that shows the capture draws again for a waiting capture (it is copied as drawn).
  if (!stale && !hidden_ && shown_ && *shown_ == frame_ && (capture_.ended() || !frame_.shows_capture)) {
    // The canvas already shows this frame, so a waiting capture can be met from the packed data
    // without drawing.
    if (!capture_.ended()) take_capture();
    return false;
  }
  show_frame();
  if (!hidden_) shown_ = frame_;
  return true;
}

void WebRenderer::pack_frame(const DrawList& list, const CanvasScaler& scaler) {
  frame_.items.clear();
  frame_.texts.clear();
  frame_.shows_capture = false;
  for (const DrawItem& item : list.items) pack(item);
  CanvasScaler s = scaler;
  s.reference_size = list.reference_size;
  frame_.window = window_size();
  frame_.scale = s.scale_for(frame_.window);
  frame_.reference = list.reference_size;
  frame_.clear = list.clear_color;
}

void WebRenderer::show_frame() {
  ++frames_;
  // Only present_if_changed sets this again, and only for a visible frame, so the first frame
  // after hidden ones is drawn.
  shown_.reset();
  const bool take = !capture_.ended();
  // A frame that nobody sees is not drawn: a capture of it is kept as its draw list, as always,
  // unless it shows the capture itself (that one is copied from the drawn canvas).
  if (hidden_ && !(take && frame_.shows_capture)) {
    if (take) take_capture();
    return;
  }
  // The stored capture must reach the capture canvas before the frame that shows it is drawn.
  if (frame_.shows_capture && captured_ && !capture_drawn_) {
    draw(*captured_, true, false);
    capture_drawn_ = true;
  }
  // A frame that shows the capture is copied as drawn (the capture it shows changes with it).
  draw(frame_, false, take && frame_.shows_capture);
  if (take) take_capture();
}

void WebRenderer::draw(const PackedFrame& f, bool to_capture, bool copy_to_capture) {
  corv_js_present(f.items.data(), static_cast<int>(f.items.size() / kStride), f.texts.data(),
                  static_cast<int>(f.texts.size()), f.clear.r, f.clear.g, f.clear.b, f.reference.x, f.reference.y,
                  f.scale, f.window.x, f.window.y, to_capture ? 2 : copy_to_capture ? 1 : 0);
}

void WebRenderer::take_capture() {
  // Here draw has already copied the canvas on the page, so no packed frame is kept.
  if (frame_.shows_capture) {
    captured_.reset();
    capture_drawn_ = true;
  } else if (!captured_ || !(*captured_ == frame_)) {
    captured_ = frame_;
    // A different frame makes the capture canvas out of date; an equal one skips this branch and
    // keeps what was drawn.
    capture_drawn_ = false;
  }
  // The page's capture canvas is the game's rectangle of the canvas, rounded as the page rounds it.
  capture_.frame_drawn(static_cast<int>(std::lround(frame_.reference.x * frame_.scale)),
                       static_cast<int>(std::lround(frame_.reference.y * frame_.scale)));
}

void WebRenderer::set_cursor(const SpriteRef* image, Vec2 hot_spot, bool) {
  const std::string path = image && *image ? image->path() : std::string();
  if (path == cursor_) return;
  cursor_ = path;
  corv_js_set_cursor(path.c_str(), hot_spot.x, hot_spot.y);
}

}  // namespace corv
