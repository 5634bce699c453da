#pragma once
// Web requests through libcurl on one worker thread. Results wait in a queue and are delivered by
// poll() on the main loop; callbacks never run inside get(). Addresses may be http, https or file.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/http.h"

namespace corv {

// Turns the bytes of an image file into RGBA pixels; runs on the worker thread, so it must not touch
// main-loop state. False with `error` when the bytes are not a readable image.
using ImageDecoder = std::function<bool(const std::string& bytes, Image& out, std::string& error)>;

struct CurlHttpOptions {
  long connect_timeout_ms = 10'000;
  long timeout_ms = 30'000;                 // the whole request
  std::size_t max_bytes = 8u * 1024 * 1024;  // larger replies are aborted and reported as errors
  int max_image_side = kMaxImageSide;       // larger images are refused
  // file:// addresses are read only inside this folder (the content folder); empty: none are read.
  std::string file_root;
  // poll() first waits for every file:// request under way (up to timeout_ms), so that what a file
  // of the content folder brings arrives on the frame after it was asked for, on any machine: for
  // runs that step game time by fixed frames.
  bool files_by_next_poll = false;
};

// The file a file:// address names, made absolute and with links resolved, when it lies inside
// `root`; "" for any other address (another host, a query, a path that leaves the folder).
std::string file_url_inside(const std::string& url, const std::string& root);

class CurlHttp : public Http {
 public:
  explicit CurlHttp(ImageDecoder decoder = {}, CurlHttpOptions options = {});
  ~CurlHttp() override;  // aborts running transfers and joins the worker
  CurlHttp(const CurlHttp&) = delete;
  CurlHttp& operator=(const CurlHttp&) = delete;

  std::uint64_t get(const std::string& url, HttpKind kind, HttpCallback done) override;
  void cancel(std::uint64_t id) override;
  void poll() override;
  std::size_t pending() const override { return callbacks_.size(); }

  // Waits (up to `seconds`) until at least one result is queued for poll(); for tools and tests.
  bool wait_for_result(double seconds);

 private:
  struct Job {
    std::uint64_t id;
    std::string url;
    HttpKind kind;
  };
  struct Finished {
    std::uint64_t id;
    HttpResult result;
  };
  void run();
  void wake();
  HttpResult finish(const std::string& url, HttpKind kind, int curl_code, long status, std::string body,
                    bool too_large, const char* curl_error) const;

  ImageDecoder decoder_;
  CurlHttpOptions options_;
  void* multi_ = nullptr;  // CURLM*, owned by the worker after construction

  std::mutex mutex_;
  std::condition_variable result_ready_;
  std::deque<Job> incoming_;
  std::vector<std::uint64_t> cancels_;
  std::deque<Finished> finished_;
  bool stop_ = false;

  std::map<std::uint64_t, HttpCallback> callbacks_;  // main thread only
  std::set<std::uint64_t> file_jobs_;  // file:// requests neither delivered nor cancelled; main thread only
  std::uint64_t next_id_ = 1;
  std::thread worker_;
};

// Width and height from the header of a PNG, JPEG, GIF, BMP or WebP file, without decoding (so a
// small file that claims a huge picture is refused before pixels are allocated); false when unknown.
bool image_dimensions(const std::string& bytes, int& width, int& height);

}  // namespace corv
