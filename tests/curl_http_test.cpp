// The libcurl web client against a real local server: replies, errors, limits, cancel, file addresses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "backends/curl/curl_http.h"
#include "backends/sdl/sdl_image_decoder.h"
#include "local_http_server.h"

namespace corv::testing {
namespace {

// Drives a CurlHttp client against a LocalHttpServer that each test fills with canned replies
// before sending requests. Finished results wait in the client until poll() runs their callbacks,
// so fetch() alternates between waiting and polling until its callback has stored a result. Other
// tests call get(), wait_for_result(), poll() and cancel() directly to check that order. The
// fixture supplies the server and a scratch folder for file addresses.
std::string read_binary(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Polls until the request's callback ran (or `seconds` passed).
std::optional<HttpResult> fetch(CurlHttp& http, const std::string& url, HttpKind kind = HttpKind::text,
                                double seconds = 10) {
  // Stays empty if the deadline passes first, which lets callers tell a missing reply from a
  // failed one.
  std::optional<HttpResult> got;
  http.get(url, kind, [&](const HttpResult& r) { got = r; });
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!got && std::chrono::steady_clock::now() < until) {
    // Waits at most 50 ms at a time so the loop can recheck its deadline; the callback itself runs
    // in poll() below.
    http.wait_for_result(0.05);
    http.poll();
  }
  return got;
}

struct CurlHttpTest : ::testing::Test {
  LocalHttpServer server;
  // The process id keeps test processes running at the same time out of each other's folder.
  std::string dir = ::testing::TempDir() + "curl_http_test_" + std::to_string(::getpid());
  void SetUp() override { std::filesystem::create_directories(dir); }
};

TEST_F(CurlHttpTest, RepliesAndErrors) {
  const std::string big(9u * 1024 * 1024, 'x');
  server.route("/text", {200, "hello"});
  server.route("/missing", {404, "nope"});
  server.route("/error", {503, "busy"});
  server.route("/big", {200, big});
  server.route("/big-stream", {200, big, 0, false});
  // A web reply must not lead the client to a local file: the case below expects the redirect to
  // stay a failed 302. The relative redirect after it is followed and ends as the 200 of /text.
  server.route("/to-file", {302, "", 0, true, "text/plain", "Location: file:///etc/hostname\r\n"});
  server.route("/to-text", {302, "", 0, true, "text/plain", "Location: /text\r\n"});
  {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // client reads it.
    std::ofstream(dir + "/doc.json") << "{\"a\":1}";
  }

  struct Case {
    std::string url;
    bool ok;
    int status;
    std::string text;           // checked when not empty
    std::string error_contains; // checked when not empty
  };
  // Status 0 marks requests that got no HTTP reply, while a file that was read counts as 200. An
  // HTTP error still delivers its body along with the error text.
  const Case cases[] = {
      {server.url("/text"), true, 200, "hello", ""},
      {server.url("/missing"), false, 404, "nope", "404"},
      {server.url("/error"), false, 503, "busy", "503"},
      {server.url("/big"), false, 200, "", "larger than"},
      {server.url("/big-stream"), false, 200, "", "larger than"},
      {server.url("/to-text"), true, 200, "hello", ""},
      {server.url("/to-file"), false, 302, "", ""},
      {"file://" + dir + "/doc.json", true, 200, "{\"a\":1}", ""},
      {"file://" + dir + "/absent.json", false, 0, "", ""},
      {"ftp://127.0.0.1:1/x", false, 0, "", ""},
      {"http://127.0.0.1:1/closed", false, 0, "", ""},
  };
  CurlHttp http(decode_image_sdl);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto r = fetch(http, c.url);
    ASSERT_TRUE(r.has_value()) << "no reply delivered";
    EXPECT_EQ(r->ok(), c.ok) << r->error;
    EXPECT_EQ(r->status, c.status);
    if (!c.text.empty()) {
      EXPECT_EQ(r->text, c.text);
    }
    if (!c.error_contains.empty()) {
      EXPECT_NE(r->error.find(c.error_contains), std::string::npos) << r->error;
    }
  }
  EXPECT_EQ(http.pending(), 0u);
}

TEST_F(CurlHttpTest, ImagesAreDecodedAndLimited) {
  const std::string png = read_binary(CORV_TEST_DATA "/sdl/halves.png");
  ASSERT_FALSE(png.empty());
  // A PNG header that claims 5000 x 5000 pixels: refused before decoding.
  std::string huge = png.substr(0, 33);
  // Bytes 16 to 19 of a PNG hold its width, high byte first: 0x13 * 256 + 0x88 = 4864 + 136 =
  // 5000. The 33 bytes kept are the signature and the header chunk, so there is no pixel data to
  // decode.
  huge[16] = 0, huge[17] = 0, huge[18] = 0x13, huge[19] = static_cast<char>(0x88);
  server.route("/halves.png", {200, png, 0, true, "image/png"});
  server.route("/huge.png", {200, huge, 0, true, "image/png"});
  server.route("/not-an-image", {200, "plain words"});

  CurlHttp http(decode_image_sdl);
  auto r = fetch(http, server.url("/halves.png"), HttpKind::image);
  ASSERT_TRUE(r && r->ok()) << (r ? r->error : "no reply");
  ASSERT_TRUE(r->image);
  EXPECT_EQ(r->image->width, 8);
  EXPECT_EQ(r->image->height, 8);
  // Stops the test here if the size is wrong, because the lines below index into the buffer.
  ASSERT_EQ(r->image->rgba.size(), 8u * 8 * 4);
  EXPECT_EQ(r->image->rgba[0], 255);           // left: red
  // Pixel 7 of the first row starts at byte 28, four bytes per pixel, so its blue value is byte
  // 30.
  EXPECT_EQ(r->image->rgba[7 * 4 + 2], 255);   // right: blue
  EXPECT_EQ(r->image->rgba[7 * 4 + 0], 0);

  r = fetch(http, server.url("/huge.png"), HttpKind::image);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->ok());
  EXPECT_NE(r->error.find("4096"), std::string::npos) << r->error;
  EXPECT_FALSE(r->image);

  r = fetch(http, server.url("/not-an-image"), HttpKind::image);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->ok());
  EXPECT_FALSE(r->image);

  // A smaller limit applies to decoded images too.
  CurlHttp small(decode_image_sdl, {.max_image_side = 4});
  r = fetch(small, server.url("/halves.png"), HttpKind::image);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->ok());
}

TEST_F(CurlHttpTest, CallbacksRunOnlyFromPollAndCancelDropsResults) {
  server.route("/text", {200, "hello"});
  server.route("/slow", {200, "late", 0.5});
  CurlHttp http(decode_image_sdl);

  int calls = 0;
  http.get(server.url("/text"), HttpKind::text, [&](const HttpResult&) { ++calls; });
  // Returns true once a result is queued, although its callback has not run; the request counts as
  // pending until poll() delivers it.
  ASSERT_TRUE(http.wait_for_result(10));
  EXPECT_EQ(calls, 0) << "a callback ran outside poll()";
  EXPECT_EQ(http.pending(), 1u);
  http.poll();
  EXPECT_EQ(calls, 1);

  // Cancelled while running, and cancelled after the result was queued.
  const auto slow = http.get(server.url("/slow"), HttpKind::text, [&](const HttpResult&) { ++calls; });
  const auto quick = http.get(server.url("/text"), HttpKind::text, [&](const HttpResult&) { ++calls; });
  http.cancel(slow);
  // The slow request is already cancelled, so the result that ends this wait belongs to the quick
  // one.
  ASSERT_TRUE(http.wait_for_result(10));
  http.cancel(quick);
  EXPECT_EQ(http.pending(), 0u);
  // Outlasts the slow route's 0.5 s delay, so a late result would have had time to arrive and
  // raise the count in poll().
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  http.poll();
  EXPECT_EQ(calls, 1);

  // A slow request still running when the client is destroyed does not hold it up.
  http.get(server.url("/slow"), HttpKind::text, [&](const HttpResult&) { ++calls; });
}

TEST_F(CurlHttpTest, WholeRequestTimeout) {
  server.route("/slow", {200, "late", 3});
  // 200 ms is far below the route's 3 s delay and fetch()'s 10 s, so the reply has to come from
  // the client's own timeout.
  CurlHttp http(decode_image_sdl, {.timeout_ms = 200});
  auto r = fetch(http, server.url("/slow"));
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->ok());
  EXPECT_NE(r->error.find("timed out"), std::string::npos) << r->error;
}

}  // namespace
}  // namespace corv::testing
