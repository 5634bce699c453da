#include "backends/web/web_page.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

// clang-format off
// Calls window[name]() when it is a function; returns its result as text (malloc'ed; null for none).
EM_JS(char*, corv_js_page_call, (const char* name), {
  const text = Module.corv.pageCall(UTF8ToString(name));
  if (text === null) return 0;
  const size = lengthBytesUTF8(text) + 1;
  const ptr = _malloc(size);
  stringToUTF8(text, ptr, size);
  return ptr;
});
// clang-format on
EM_JS(void, corv_js_page_eval, (const char* line), { Module.corv.pageEval(UTF8ToString(line)); });

namespace corv {

std::string WebPage::call(const std::string& name) {
  char* text = corv_js_page_call(name.c_str());
  if (!text) return {};
  std::string out(text);
  std::free(text);
  return out;
}

void WebPage::eval(const std::string& line) { corv_js_page_eval(line.c_str()); }

void WebApp::open_url(const std::string& url) {
  const auto line = window_open_line(url);
  if (!line) {
    log_.warning("not opened (only http and https addresses open): " + url);
    return;
  }
  page_.eval(*line);
}

}  // namespace corv
