#pragma once
// Web requests for text and images. Requests run in the background; results are handed back on the
// main loop by poll(), which the engine calls once per frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corv {

// Images larger than this a side are refused from their header, before decoding: downloaded ones and
// the content's own sprites.
inline constexpr int kMaxImageSide = 4096;

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
};

struct HttpResult {
  int status = 0;            // HTTP status, 0 when no reply arrived
  std::string error;         // empty on success (a transfer that completed with status 200..299)
  std::string text;          // the body
  std::shared_ptr<Image> image;  // for image requests, when decoding succeeded
  bool ok() const { return error.empty(); }
};

enum class HttpKind { text, image };

using HttpCallback = std::function<void(const HttpResult&)>;

class Http {
 public:
  virtual ~Http() = default;
  // Starts a GET; `done` runs later, on the main loop, from poll(). Returns a request id.
  virtual std::uint64_t get(const std::string& url, HttpKind kind, HttpCallback done) = 0;
  // Drops a request: its callback will not run.
  virtual void cancel(std::uint64_t id) = 0;
  // Runs the callbacks of finished requests.
  virtual void poll() = 0;
  // Requests started and not yet delivered or cancelled.
  virtual std::size_t pending() const = 0;
};

}  // namespace corv
