#pragma once
// The promotion fixture scene against a real local web server (tests/support/http_server.py serving
// tests/data/promo_web), fetched with the real libcurl client on short timeouts.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "backends/curl/curl_http.h"
#include "game_fixture.h"
#include "python_http_server.h"

namespace corv::testing {

// Reads a picture's size from its header and gives blank pixels: enough for the game, which only
// places the picture, and no graphics library needed. Bytes that are not a known image fail.
inline bool header_only_decoder(const std::string& bytes, Image& out, std::string& error) {
  if (!image_dimensions(bytes, out.width, out.height) || out.width <= 0 || out.height <= 0) {
    error = "not an image";
    return false;
  }
  out.rgba.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4, 0);
  return true;
}

struct PromoGame {
  static std::string web_root() { return std::string(CORV_TEST_DATA) + "/promo_web"; }
  static CurlHttpOptions quick() {
    CurlHttpOptions o;
    o.connect_timeout_ms = 1000;
    o.timeout_ms = 1500;
    return o;
  }

  explicit PromoGame(PlatformKind platform = PlatformKind::desktop, std::string app_id = "com.corvanth.game",
                     CurlHttpOptions options = quick())
      : http(header_only_decoder, options), game(platform, "promo_popup") {
    game.app_id = std::move(app_id);
    game.http = &http;
  }

  // Loads the scene with the hosts and list identifiers set, and runs its first frame.
  void start(const std::string& list_id, const std::string& distribution_prefix = "",
             const std::string& maker_prefix = "") {
    game.load(false);
    game.settings().set("distribution_host", server.base() + distribution_prefix);
    game.settings().set("maker_site", server.base() + maker_prefix);
    game.settings().set("popup_list_id", list_id);
    game.settings().set("completion_list_id", "done");
    game.frames();
  }

  // Runs frames until `done` holds, waiting for the client between frames; false after `seconds`.
  bool run_until(const std::function<bool()>& done, double seconds = 10) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      http.wait_for_result(0.01);
      game.frames();
    }
    return true;
  }
  // Runs until no request is outstanding and no task is waiting for one.
  bool settle(double seconds = 10) {
    return run_until([this] { return http.pending() == 0 && game.scene().task_count() == 0; }, seconds);
  }

  std::vector<std::string> lines(LogLevel level) {
    std::vector<std::string> out;
    for (const LogLine& l : game.log().lines())
      if (l.level == level) out.push_back(l.text);
    return out;
  }
  int count_line(const std::string& text) {
    int n = 0;
    for (const LogLine& l : game.log().lines()) n += l.text == text ? 1 : 0;
    return n;
  }
  HeadlessApp& app() { return game.base.app; }
  Node& at(const std::string& path) { return game.at(path); }

  PythonHttpServer server{web_root(), /*stall_seconds=*/60};
  CurlHttp http{header_only_decoder, quick()};
  GameFixture game;
};

}  // namespace corv::testing
