#pragma once
// Web requests with the page's fetch, under the desktop client's limits (time, reply size, image
// size). Replies are queued by the page and handed to the game from poll(), on the main loop.
#include <cstdint>
#include <map>
#include <vector>

#include "platform/services/http.h"

namespace corv {

struct WebHttpLimits {
  int timeout_ms = 30'000;
  std::size_t max_bytes = 8u * 1024 * 1024;
  int max_image_side = 4096;
};

class WebHttp : public Http {
 public:
  explicit WebHttp(WebHttpLimits limits = {}) : limits_(limits) {}
  ~WebHttp() override;
  std::uint64_t get(const std::string& url, HttpKind kind, HttpCallback done) override;
  void cancel(std::uint64_t id) override;
  void poll() override;
  std::size_t pending() const override { return callbacks_.size(); }

  // Called by the page when a request has finished.
  void finished(std::uint64_t id, HttpResult result);

 private:
  WebHttpLimits limits_;
  std::uint64_t next_id_ = 1;
  std::map<std::uint64_t, HttpCallback> callbacks_;
  std::vector<std::pair<std::uint64_t, HttpResult>> done_;
};

}  // namespace corv
