// The libcurl web client against a real local server: replies, errors, limits, cancel, file addresses.
#include <cstdio>

#include "curl_fixture.h"

namespace corv::testing {
namespace {

TEST_F(CurlHttpTest, RepliesAndErrors) {
  // 9 * 1024 * 1024 = 9437184 bytes, above the client's default reply limit. The status is still
  // 200 in those cases: it is the size that fails the reply.
  const std::string big(9u * 1024 * 1024, 'x');
  server.route("/text", {200, "hello"});
  server.route("/missing", {404, "nope"});
  server.route("/error", {503, "busy"});
  server.route("/big", {200, big});
  server.route("/big-stream", {200, big, 0, false});
  server.route("/to-file", {302, "", 0, true, "text/plain", "Location: file:///etc/hostname\r\n"});
  server.route("/to-text", {302, "", 0, true, "text/plain", "Location: /text\r\n"});
  {
    // The braces close the stream, so the text is on disk before the first fetch reads it.
    std::ofstream(dir + "/doc.json") << "{\"a\":1}";
  }
  std::error_code ec;
  // A link inside the content folder that leads out of it. The error code form reports a failure
  // without throwing.
  std::filesystem::create_directory_symlink("/etc", dir + "/out", ec);

  struct Case {
    std::string url;
    bool ok;
    int status;
    std::string text;           // checked when not empty
    std::string error_contains; // checked when not empty
  };
  // In the addresses %6f is "o", so d%6fc.json is doc.json, and %2e%2e is "..". The "-x" case
  // names a sibling: for a folder /tmp/a it is /tmp/a-x, which begins with the folder's path
  // without lying in it, so comparing bare text would let it through. A file that is read reports
  // status 200, as a web reply does.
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
      {"file://localhost" + dir + "/d%6fc.json", true, 200, "{\"a\":1}", ""},
      // Files outside the content folder, however the address reaches them.
      {"file:///etc/hostname", false, 0, "", "outside the content folder"},
      {"file://" + dir + "/../" + std::filesystem::path(dir).filename().string() + "-x", false, 0, "", "outside"},
      {"file://" + dir + "/%2e%2e/%2e%2e/etc/hostname", false, 0, "", "outside"},
      {"file://" + dir + "/out/hostname", false, 0, "", "outside"},
      {"file://" + dir + "/doc.json?x=1", false, 0, "", "outside"},
      {"file://example.org" + dir + "/doc.json", false, 0, "", "outside"},
      {"ftp://127.0.0.1:1/x", false, 0, "", ""},
      {"http://127.0.0.1:1/closed", false, 0, "", ""},
  };
  CurlHttp http({}, {.file_root = dir});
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
  // Every fetch has been answered and taken off the books, the refused ones included.
  EXPECT_EQ(http.pending(), 0u);
}

TEST_F(CurlHttpTest, CallbacksRunOnlyFromPollAndCancelDropsResults) {
  server.route("/text", {200, "hello"});
  server.route("/slow", {200, "late", 0.5});
  CurlHttp http;

  int calls = 0;
  http.get(server.url("/text"), HttpKind::text, [&](const HttpResult&) { ++calls; });
  // Waits until a result is queued but runs no callback. Until poll() hands it over, the request
  // still counts as pending.
  ASSERT_TRUE(http.wait_for_result(10));
  EXPECT_EQ(calls, 0) << "a callback ran outside poll()";
  EXPECT_EQ(http.pending(), 1u);
  http.poll();
  EXPECT_EQ(calls, 1);

  // Cancelled while running, and cancelled after the result was queued.
  const auto slow = http.get(server.url("/slow"), HttpKind::text, [&](const HttpResult&) { ++calls; });
  const auto quick = http.get(server.url("/text"), HttpKind::text, [&](const HttpResult&) { ++calls; });
  // With the slow request out of the way, the next result to wait for can only be the quick one,
  // which is then cancelled while queued.
  http.cancel(slow);
  ASSERT_TRUE(http.wait_for_result(10));
  http.cancel(quick);
  EXPECT_EQ(http.pending(), 0u);
  // 800 ms outlasts the 500 ms delay of the slow route, so a late reply that was wrongly kept
  // would reach the poll below.
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  http.poll();
  EXPECT_EQ(calls, 1);

  // A slow request still running when the client is destroyed does not hold it up.
  http.get(server.url("/slow"), HttpKind::text, [&](const HttpResult&) { ++calls; });
}

TEST_F(CurlHttpTest, InFixedStepRunsFilesArriveByTheNextPoll) {
  server.route("/slow", {200, "late", 30});  // under way all through the test
  for (int i = 0; i < 3; ++i) std::ofstream(dir + "/doc" + std::to_string(i) + ".json") << i;
  CurlHttp http({}, {.file_root = dir, .files_by_next_poll = true});
  std::vector<std::string> got;
  // Keeps the error text of a failed request too, so the absent file also adds an entry.
  const auto keep = [&](const HttpResult& r) { got.push_back(r.ok() ? r.text : r.error); };
  http.get(server.url("/slow"), HttpKind::text, keep);
  // doc0 is cancelled before the poll. Each file holds its own number, so the first text received
  // must be "1" and not "0".
  const auto cancelled = http.get("file://" + dir + "/doc0.json", HttpKind::text, keep);
  http.get("file://" + dir + "/doc1.json", HttpKind::text, keep);
  http.get("file://" + dir + "/doc2.json", HttpKind::text, keep);
  http.get("file://" + dir + "/absent.json", HttpKind::text, keep);
  http.cancel(cancelled);
  // There is no wait before this poll: with files_by_next_poll the poll itself has to see the file
  // requests finished.
  http.poll();
  ASSERT_EQ(got.size(), 3u) << "the files, found or not, and nothing of the network";
  EXPECT_EQ(got[0], "1");
  EXPECT_EQ(got[1], "2");
  EXPECT_EQ(http.pending(), 1u) << "the slow request is still under way";
  // Only the 30 s request is left, so a poll that waited for whatever is pending would stall here.
  http.poll();
  EXPECT_EQ(got.size(), 3u) << "a poll with no file under way does not wait for the network";
}

TEST_F(CurlHttpTest, WholeRequestTimeout) {
  server.route("/slow", {200, "late", 3});
  // The limit of 200 ms is far below the 3 s the server takes, so the request ends as an error and
  // not as a late reply.
  CurlHttp http({}, {.timeout_ms = 200});
  auto r = fetch(http, server.url("/slow"));
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->ok());
  EXPECT_NE(r->error.find("timed out"), std::string::npos) << r->error;
}

}  // namespace
}  // namespace corv::testing
