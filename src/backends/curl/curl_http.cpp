/*
 * Carries out web and content-folder requests on one worker thread around a libcurl multi handle.
 * get() queues a job and wakes the worker, run() performs the transfer, finish() turns its end
 * into a result, and poll() delivers that result on the caller's thread. The mutex guards the
 * queues of jobs, cancels and results and the stop flag; the callback table is used without it and
 * so belongs to one thread. File addresses pass a folder check before they are queued.
 */
#include "backends/curl/curl_http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <memory>
#include <utility>

namespace corv {

namespace {

// libcurl keeps raw pointers to this object and its error buffer while the transfer runs, so it
// must stay at one address; the worker holds it by unique_ptr. There is no destructor to close the
// easy handle: drop() in run() does that.
struct Transfer {
  std::uint64_t id = 0;
  HttpKind kind = HttpKind::text;
  std::string url;
  std::string body;
  std::size_t max_bytes = 0;
  bool too_large = false;
  CURL* easy = nullptr;
  char error[CURL_ERROR_SIZE] = {};
};

std::size_t write_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  // A body of exactly max_bytes still passes. The flag lets finish() tell this abort from an
  // ordinary write error.
  if (t.body.size() + n > t.max_bytes) {
    t.too_large = true;
    return 0;  // aborts the transfer
  }
  t.body.append(data, n);
  return n;
}

bool is_file_url(const std::string& url) {
  if (url.size() < 7) return false;
  std::string scheme = url.substr(0, 7);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme == "file://";
}

// Big-endian; the caller must have checked that at + 3 is in range. The step through unsigned char
// stops bytes from 0x80 up being sign-extended.
std::uint32_t be32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A path as a file:// address, every byte but unreserved ones and '/' percent-encoded.
std::string file_url_of(const std::string& path) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out = "file://";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

std::string file_url_inside(const std::string& url, const std::string& root) {
  namespace fs = std::filesystem;
  if (root.empty() || !is_file_url(url) || url.find_first_of("?#") != std::string::npos) return {};
  std::string rest = url.substr(7);
  const std::size_t slash = rest.find('/');
  if (slash == std::string::npos) return {};
  std::string host = rest.substr(0, slash);
  std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
  if (!host.empty() && host != "localhost") return {};
  std::string path;
  for (std::size_t i = slash; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      path += rest[i];
      continue;
    }
    // A '%' without two hex digits after it leaves lo at -1 and refuses the address; %41 gives 4 *
    // 16 + 1 = 65, 'A'.
    const int hi = i + 2 < rest.size() ? hex_digit(rest[i + 1]) : -1, lo = hi >= 0 ? hex_digit(rest[i + 2]) : -1;
    if (lo < 0) return {};
    path += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  if (path.find('\0') != std::string::npos) return {};
  std::error_code ec;
  // Resolved only after the escapes are decoded, so %2e%2e counts as '..' too. The weak form
  // accepts a file that does not exist, which then fails in the transfer.
  const fs::path base = fs::weakly_canonical(root, ec);
  if (ec) return {};
  const fs::path target = fs::weakly_canonical(path, ec);
  if (ec) return {};
  const std::string b = base.string(), t = target.string();
  // The separator test stops a sibling with the same prefix: with root /data/content,
  // /data/content2/a matches 13 characters but the next one is '2'. The root itself is refused
  // too.
  if (t.size() <= b.size() || t.compare(0, b.size(), b) != 0 || (b.back() != '/' && t[b.size()] != '/')) return {};
  return t;
}

// The signature picks the format, and has() covers the bytes before they are read. On false, width
// and height keep the caller's values.
bool image_dimensions(const std::string& b, int& width, int& height) {
  auto has = [&](std::size_t at, std::size_t n) { return at + n <= b.size(); };
  auto u8 = [&](std::size_t at) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])); };
  auto le16 = [&](std::size_t at) { return u8(at) | u8(at + 1) << 8; };
  auto be16 = [&](std::size_t at) { return u8(at) << 8 | u8(at + 1); };
  auto le24 = [&](std::size_t at) { return le16(at) | u8(at + 2) << 16; };
  auto set = [&](std::uint64_t w, std::uint64_t h) {
    // PNG fields can exceed an int; clamping keeps them positive, so the size limit in finish()
    // still catches them.
    width = static_cast<int>(std::min<std::uint64_t>(w, 0x7fffffff));
    height = static_cast<int>(std::min<std::uint64_t>(h, 0x7fffffff));
    return true;
  };
  static const char png[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
  if (has(0, 24) && b.compare(0, 8, png, 8) == 0 && b.compare(12, 4, "IHDR") == 0) return set(be32(b, 16), be32(b, 20));
  if (has(0, 13) && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0)) {
    // The logical screen, and the first frame, which is what gets decoded and may be larger.
    std::uint32_t w = le16(6), h = le16(8);
    // A global colour table follows the 13-byte header if flag 0x80 is set: for flags 0xf7 it
    // takes 3 << 8 = 768 bytes, so the blocks start at 781.
    std::size_t at = 13 + (u8(10) & 0x80 ? 3u << ((u8(10) & 7) + 1) : 0);
    while (has(at, 1) && u8(at) == 0x21) {  // extension blocks
      at += 2;
      while (has(at, 1) && u8(at) != 0) at += u8(at) + 1;
      ++at;
    }
    if (has(at, 10) && u8(at) == 0x2c) w = std::max(w, le16(at + 5)), h = std::max(h, le16(at + 7));
    return set(w, h);
  }
  if (has(0, 26) && b.compare(0, 2, "BM") == 0) {
    if (be32(b, 14) == 0x0c000000u) return set(le16(18), le16(20));  // OS/2 header: 16-bit sizes
    auto s32 = [&](std::size_t at) {
      const auto v = static_cast<std::int32_t>(le16(at) | le16(at + 2) << 16);
      // Widened before negation, because the lowest 32-bit value has no positive counterpart; -720
      // gives 720.
      return static_cast<std::uint64_t>(v < 0 ? -static_cast<std::int64_t>(v) : v);  // negative: top-down rows
    };
    return set(s32(18), s32(22));
  }
  if (has(0, 3) && u8(0) == 0xff && u8(1) == 0xd8 && u8(2) == 0xff) {
    for (std::size_t at = 2; has(at, 4);) {
      if (u8(at) != 0xff) return false;
      const std::uint32_t m = u8(at + 1);
      if (m == 0xff) {  // fill byte
        ++at;
        continue;
      }
      if (m == 0x01 || (m >= 0xd0 && m <= 0xd8)) {  // markers without a length
        at += 2;
        continue;
      }
      // Frame headers; c4, c8 and cc fall in the same range but carry other data. Height is stored
      // before width.
      if (m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc)
        return has(at, 9) && set(be16(at + 7), be16(at + 5));
      if (m == 0xda || m == 0xd9) return false;  // image data before any frame header
      // The length counts its own two bytes but not the marker: from 2 with length 16, the next
      // marker is at 20.
      at += 2 + be16(at + 2);
    }
    return false;
  }
  if (has(0, 30) && b.compare(0, 4, "RIFF") == 0 && b.compare(8, 4, "WEBP") == 0) {
    if (b.compare(12, 4, "VP8X") == 0) return set(le24(24) + 1, le24(27) + 1);
    if (b.compare(12, 4, "VP8L") == 0 && u8(20) == 0x2f) {
      // Two 14-bit fields, each one less than the size: 1280 by 720 is stored as 1279 and 719.
      const std::uint32_t bits = le16(21) | le16(23) << 16;
      return set((bits & 0x3fff) + 1, (bits >> 14 & 0x3fff) + 1);
    }
    if (b.compare(12, 4, "VP8 ") == 0 && u8(23) == 0x9d && u8(24) == 0x01 && u8(25) == 0x2a)
      return set(le16(26) & 0x3fff, le16(28) & 0x3fff);
  }
  return false;
}

CurlHttp::CurlHttp(ImageDecoder decoder, CurlHttpOptions options)
    : decoder_(std::move(decoder)), options_(options) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_ = curl_multi_init();
  worker_ = std::thread([this] { run(); });
}

// The join must come before the cleanup, because run() removes its remaining easy handles on the
// way out. Callbacks still waiting are dropped without a call.
CurlHttp::~CurlHttp() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake();
  worker_.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
  curl_global_cleanup();
}

// This libcurl call may come from another thread. A wake that arrives between two polls makes the
// next one return at once, so a queued job does not wait out the poll time.
void CurlHttp::wake() { curl_multi_wakeup(static_cast<CURLM*>(multi_)); }

// Even a refusal goes through finished_, so the caller has the id before its callback can run.
std::uint64_t CurlHttp::get(const std::string& url, HttpKind kind, HttpCallback done) {
  const std::uint64_t id = next_id_++;
  callbacks_[id] = std::move(done);
  std::string address = url;
  if (is_file_url(url)) {
    const std::string path = file_url_inside(url, options_.file_root);
    if (path.empty()) {
      HttpResult refused;
      refused.error = "refused: a file address outside the content folder";
      std::lock_guard lock(mutex_);
      finished_.push_back({id, std::move(refused)});
      result_ready_.notify_all();
      return id;
    }
    address = file_url_of(path);  // the checked file itself, whatever escapes the address held
    // A refused file never gets here: its result is already queued and needs no wait.
    if (options_.files_by_next_poll) file_jobs_.insert(id);
  }
  {
    std::lock_guard lock(mutex_);
    incoming_.push_back({id, address, kind});
  }
  wake();
  return id;
}

// Removing the callback is what silences the request, even when its result is already queued. An
// unknown or delivered id never reaches the worker.
void CurlHttp::cancel(std::uint64_t id) {
  file_jobs_.erase(id);
  if (callbacks_.erase(id) == 0) return;
  {
    std::lock_guard lock(mutex_);
    cancels_.push_back(id);
  }
  wake();
}

void CurlHttp::poll() {
  std::deque<Finished> batch;
  {
    std::unique_lock lock(mutex_);
    if (!file_jobs_.empty()) {
      // Web results add 0, so they do not end the wait. With three files under way and two
      // finished, it goes on until the third or the timeout.
      const auto files_done = [this] {
        std::size_t done = 0;
        for (const Finished& f : finished_) done += file_jobs_.count(f.id);
        return done == file_jobs_.size();
      };
      result_ready_.wait_for(lock, std::chrono::milliseconds(options_.timeout_ms), files_done);
    }
    // Taken under the lock but delivered without it, so a callback may call get() or cancel(). A
    // refusal queued by such a get() waits for the next poll.
    batch.swap(finished_);
  }
  for (auto& f : batch) {
    file_jobs_.erase(f.id);
    auto it = callbacks_.find(f.id);
    if (it == callbacks_.end()) continue;  // cancelled
    HttpCallback done = std::move(it->second);
    callbacks_.erase(it);
    if (done) done(f.result);
  }
}

bool CurlHttp::wait_for_result(double seconds) {
  std::unique_lock lock(mutex_);
  return result_ready_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return !finished_.empty(); });
}

// Runs on the worker without the lock, so it uses only its arguments, options_ and decoder_. Size
// is tested first because an aborted body also arrives with an error code.
HttpResult CurlHttp::finish(const std::string& url, HttpKind kind, int curl_code, long status, std::string body,
                            bool too_large, const char* curl_error) const {
  HttpResult r;
  r.status = static_cast<int>(status);
  if (too_large || curl_code == CURLE_FILESIZE_EXCEEDED) {
    r.error = "reply larger than " + std::to_string(options_.max_bytes) + " bytes";
    return r;
  }
  if (curl_code != CURLE_OK) {
    r.error = curl_error && *curl_error ? curl_error : curl_easy_strerror(static_cast<CURLcode>(curl_code));
    return r;
  }
  if (is_file_url(url) && r.status == 0) r.status = 200;  // a file read has no HTTP status
  // Set before the status check, so a 404 still carries its reply text.
  r.text = std::move(body);
  if (r.status < 200 || r.status > 299) {
    r.error = "HTTP status " + std::to_string(r.status);
    return r;
  }
  if (kind == HttpKind::image) {
    int w = 0, h = 0;
    if (image_dimensions(r.text, w, h) && (w > options_.max_image_side || h > options_.max_image_side)) {
      r.error = "image larger than " + std::to_string(options_.max_image_side) + " pixels a side";
      return r;
    }
    if (!decoder_) {
      r.error = "no image decoder";
      return r;
    }
    auto image = std::make_shared<Image>();
    std::string error;
    if (!decoder_(r.text, *image, error)) {
      r.error = "image could not be decoded: " + error;
      return r;
    }
    // Checked again on the decoded picture, for formats whose header image_dimensions() does not
    // know.
    if (image->width > options_.max_image_side || image->height > options_.max_image_side) {
      r.error = "image larger than " + std::to_string(options_.max_image_side) + " pixels a side";
      return r;
    }
    r.image = std::move(image);
  }
  return r;
}

void CurlHttp::run() {
  CURLM* multi = static_cast<CURLM*>(multi_);
  std::map<std::uint64_t, std::unique_ptr<Transfer>> active;
  // The easy handle must leave the multi handle before it is cleaned up. An id that has already
  // finished is not found and is ignored, as when a cancel crosses with the end of a transfer.
  auto drop = [&](std::uint64_t id) {
    auto it = active.find(id);
    if (it == active.end()) return;
    curl_multi_remove_handle(multi, it->second->easy);
    curl_easy_cleanup(it->second->easy);
    active.erase(it);
  };

  for (;;) {
    std::deque<Job> jobs;
    std::vector<std::uint64_t> cancels;
    {
      std::lock_guard lock(mutex_);
      if (stop_) break;
      jobs.swap(incoming_);
      cancels.swap(cancels_);
    }
    for (auto& job : jobs) {
      // Queued and cancelled within one batch: no transfer is started.
      if (std::find(cancels.begin(), cancels.end(), job.id) != cancels.end()) continue;
      auto t = std::make_unique<Transfer>();
      t->id = job.id;
      t->kind = job.kind;
      t->url = std::move(job.url);
      t->max_bytes = options_.max_bytes;
      t->easy = curl_easy_init();
      CURL* e = t->easy;
      curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
      curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
      curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
      curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
      curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");  // a server never redirects to a file
      curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options_.connect_timeout_ms);
      curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, options_.timeout_ms);
      // Refuses a reply by its announced length; write_body() covers those that announce none.
      curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.max_bytes));
      curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
      curl_easy_setopt(e, CURLOPT_USERAGENT, "corvanth");
      curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, write_body);
      curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
      curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
      curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
      curl_multi_add_handle(multi, e);
      active[t->id] = std::move(t);
    }
    for (std::uint64_t id : cancels) drop(id);

    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      long status = 0;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &status);
      const int code = msg->data.result;
      // Decoding happens here with the mutex free, so get() is not held up, though the other
      // transfers wait.
      HttpResult r = finish(t->url, t->kind, code, status, std::move(t->body), t->too_large, t->error);
      const std::uint64_t id = t->id;
      drop(id);  // invalidates msg's handle and t
      {
        std::lock_guard lock(mutex_);
        finished_.push_back({id, std::move(r)});
      }
      result_ready_.notify_all();
    }
    // Sleeps for at most a second, less when a socket is ready or wake() is called.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  while (!active.empty()) drop(active.begin()->first);
}

}  // namespace corv
