/*
 * Passes requests to the page's fetch and brings the replies back by id. get() stores the callback
 * and starts the fetch, corv_http_done() turns the page's report into a result, finished() queues
 * it, and poll() runs the callback. An id counts as pending while its callback is in the map.
 */
#include "backends/web/web_http.h"

#include <emscripten/emscripten.h>

#include <memory>
#include <string>

EM_JS(void, corv_js_fetch,
      (void* client, double id, const char* url, int image, int timeout_ms, double max_bytes, int max_side),
      { Module.corv.fetch(client, id, UTF8ToString(url), image != 0, timeout_ms, max_bytes, max_side); });
EM_JS(void, corv_js_fetch_cancel, (double id), { Module.corv.fetchCancel(id); });

// The page's report of a finished request: body bytes (text, or RGBA pixels of an image of w x h).
extern "C" EMSCRIPTEN_KEEPALIVE void corv_http_done(corv::WebHttp* client, double id, int status, const char* error,
                                                    const char* body, int body_len, int width, int height) {
  corv::HttpResult r;
  r.status = status;
  r.error = error ? error : "";
  // Positive width and height mark the body as pixels; otherwise it is kept as text.
  if (width > 0 && height > 0) {
    auto image = std::make_shared<corv::Image>();
    image->width = width;
    image->height = height;
    image->rgba.assign(body, body + body_len);
    r.image = std::move(image);
  } else if (body && body_len > 0) {
    r.text.assign(body, static_cast<std::size_t>(body_len));
  }
  client->finished(static_cast<std::uint64_t>(id), std::move(r));
}

namespace corv {

WebHttp::~WebHttp() {
  // The page holds a raw pointer to this client, so open requests are cancelled before it goes
  // away. Their callbacks are not run.
  for (const auto& [id, cb] : callbacks_) corv_js_fetch_cancel(static_cast<double>(id));
}

std::uint64_t WebHttp::get(const std::string& url, HttpKind kind, HttpCallback done) {
  const std::uint64_t id = next_id_++;
  callbacks_[id] = std::move(done);
  corv_js_fetch(this, static_cast<double>(id), url.c_str(), kind == HttpKind::image ? 1 : 0, limits_.timeout_ms,
                static_cast<double>(limits_.max_bytes), limits_.max_image_side);
  return id;
}

void WebHttp::cancel(std::uint64_t id) {
  if (callbacks_.erase(id)) corv_js_fetch_cancel(static_cast<double>(id));
}

void WebHttp::finished(std::uint64_t id, HttpResult result) {
  // A reply to a cancelled id is dropped here.
  if (callbacks_.count(id)) done_.emplace_back(id, std::move(result));
}

void WebHttp::poll() {
  // The queue is moved out first, so a reply queued while callbacks run waits for the next poll().
  auto done = std::move(done_);
  done_.clear();
  for (auto& [id, result] : done) {
    auto it = callbacks_.find(id);
    if (it == callbacks_.end()) continue;  // cancelled meanwhile
    HttpCallback cb = std::move(it->second);
    // Erased before the call, so the callback may itself call get() or cancel() without disturbing
    // this entry.
    callbacks_.erase(it);
    cb(result);
  }
}

}  // namespace corv
