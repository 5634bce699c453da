// The headless backend's assembly: data folder, platform, seed, log level, screenshots, and the web
// request router in front of the canned replies.
#include <gtest/gtest.h>

#include <filesystem>

#include "backends/headless/headless_backend.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include <unistd.h>

namespace corv {
namespace {

namespace fs = std::filesystem;

// Builds headless backends from different options and checks what callers get through the
// accessors and through services(): files, random numbers, dialogs, captures and the log. The last
// two tests take RoutedHttp alone, with CannedHttp clients behind it. Nothing there is delivered
// until poll() runs, just as a capture waits for a frame of the engine, so the tests check both
// before and after that step.
TEST(HeadlessBackend, WithoutADataFolderUsesATemporaryOneAndRemovesItAtTheEnd) {
  // Declared outside the inner block so the path can still be checked once the backend is
  // destroyed.
  std::string folder;
  {
    HeadlessBackend b(BackendOptions{});
    folder = b.data_dir();
    EXPECT_TRUE(b.temporary_data_dir());
    ASSERT_TRUE(fs::is_directory(folder));
    std::string error;
    // Leaves a file in the folder, so the removal at the end has to cope with a folder that is not
    // empty.
    ASSERT_TRUE(b.files().write_atomic("save.json", {'{', '}'}, error)) << error;
    EXPECT_TRUE(fs::is_regular_file(folder + "/save.json"));
  }
  EXPECT_FALSE(fs::exists(folder));
}

TEST(HeadlessBackend, AGivenDataFolderIsUsedAndKept) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("corv-backend-test-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  {
    BackendOptions o;
    // This subfolder does not exist yet; the write below succeeds only if it gets created on the
    // way.
    o.data_dir = (dir / "data").string();
    HeadlessBackend b(o);
    EXPECT_FALSE(b.temporary_data_dir());
    std::string error;
    ASSERT_TRUE(b.services().files->write_atomic("a", {'1'}, error)) << error;
  }
  EXPECT_TRUE(fs::is_regular_file(dir / "data" / "a"));
  fs::remove_all(dir);
}

TEST(HeadlessBackend, OptionsReachTheServices) {
  BackendOptions o;
  o.platform = PlatformKind::android;
  o.log_level = LogLevel::error;
  o.seed = 42;
  // Two backends with one seed, drawn from in turn below. If they shared a generator, each would
  // get every other number and the lists would differ.
  HeadlessBackend a(o), b(o);
  Services s = a.services();
  EXPECT_EQ(s.app->platform(), PlatformKind::android);
  EXPECT_EQ(s.log->print_level, LogLevel::error);
  EXPECT_TRUE(s.log->capture);
  EXPECT_EQ(s.input, a.scripted_input());
  EXPECT_FALSE(a.realtime());
  std::vector<int> ra, rb;
  for (int i = 0; i < 8; ++i) {
    ra.push_back(a.app().random_range(0, 1000));
    rb.push_back(b.services().app->random_range(0, 1000));
  }
  EXPECT_EQ(ra, rb) << "the same seed gives the same numbers";
  // Default options leave the seed at another value than 42. Eight draws from a range of about a
  // thousand make an equal list by chance practically impossible.
  HeadlessBackend c(BackendOptions{});
  std::vector<int> rc;
  for (int i = 0; i < 8; ++i) rc.push_back(c.app().random_range(0, 1000));
  EXPECT_NE(ra, rc);
}

TEST(HeadlessBackend, ScreenshotSaysItNeedsTheDesktopBackend) {
  HeadlessBackend b(BackendOptions{});
  std::string error;
  EXPECT_FALSE(b.save_screenshot("/tmp/x.png", error));
  EXPECT_NE(error.find("desktop backend"), std::string::npos) << error;
}

TEST(HeadlessBackend, DialogsAndCapturesAreInTheServicesAndCapturesEndWithTheNextFrame) {
  HeadlessBackend b(BackendOptions{});
  const Services s = b.services();
  ASSERT_EQ(s.dialogs, &b.dialogs());
  ASSERT_EQ(s.capture, &b.capture());
  EXPECT_EQ(b.scripted_dialogs(), &b.dialogs());

  Scene scene(s);
  Engine engine(scene);
  int ended = 0;
  s.capture->request([&] { ++ended; });
  EXPECT_FALSE(s.capture->ended());
  engine.run(1);
  EXPECT_TRUE(s.capture->ended());
  EXPECT_TRUE(s.capture->available());
  EXPECT_EQ(ended, 1);
  engine.run(2);
  EXPECT_EQ(ended, 1) << "a capture ends once";
  // One frame from run(1) and two from run(2).
  EXPECT_EQ(b.renderer().frames(), 3u);

  // Starts at -1 because 0 is a real answer: the index of the OK button that an empty button list
  // is given.
  int chose = -1;
  s.dialogs->show_dialog("t", "m", {}, [&](int i) { chose = i; });
  EXPECT_EQ(b.dialogs().open_buttons(), (std::vector<std::string>{"OK"}));
  EXPECT_TRUE(b.dialogs().press_button("OK"));
  EXPECT_EQ(chose, 0);
}

// The address /img/1 matches both routes. The shorter one is registered first and its client has
// no reply for that address, so taking the first match instead of the longest would put an error
// in the list.
TEST(RoutedHttp, SendsByLongestPrefixAndFallsBackToCannedReplies) {
  CannedHttp fallback, local, deeper;
  fallback.route("https://a.example/x", {200, "", "canned"});
  local.route("http://127.0.0.1:9/doc", {200, "", "local"});
  deeper.route("http://127.0.0.1:9/img/1", {200, "", "deeper"});
  RoutedHttp http(fallback);
  http.route("http://127.0.0.1:9/", local);
  http.route("http://127.0.0.1:9/img/", deeper);
  std::vector<std::string> got;
  auto keep = [&](const HttpResult& r) { got.push_back(r.ok() ? r.text : "error: " + r.error); };
  http.get("https://a.example/x", HttpKind::text, keep);
  http.get("http://127.0.0.1:9/doc", HttpKind::text, keep);
  http.get("http://127.0.0.1:9/img/1", HttpKind::image, keep);
  // Cancelling takes this request out of pending (four sent, three left) but not out of the
  // client's record, so local has seen two requests at the end.
  const auto dropped = http.get("http://127.0.0.1:9/doc", HttpKind::text, keep);
  http.cancel(dropped);
  http.cancel(dropped);  // twice is harmless
  EXPECT_EQ(http.pending(), 3u);
  EXPECT_TRUE(got.empty()) << "replies come from poll";
  http.poll();
  EXPECT_EQ(got, (std::vector<std::string>{"canned", "local", "deeper"}));
  EXPECT_EQ(http.pending(), 0u);
  EXPECT_EQ(local.requested().size(), 2u);
  EXPECT_EQ(fallback.requested(), (std::vector<std::string>{"https://a.example/x"}));
}

// The router passes requests on to clients that outlive it, so its end must also withdraw what is
// still waiting there. Otherwise a later poll of a client would call back into a router that no
// longer exists.
TEST(RoutedHttp, ARouterGoneBeforeItsClientsLeavesNoCallbackBehind) {
  CannedHttp fallback, local;
  fallback.route("https://a.example/x", {200, "", "canned"});
  int calls = 0;
  {
    RoutedHttp http(fallback);
    http.route("http://127.0.0.1:9/", local);
    http.get("https://a.example/x", HttpKind::text, [&](const HttpResult&) { ++calls; });
    http.get("http://127.0.0.1:9/doc", HttpKind::text, [&](const HttpResult&) { ++calls; });
    http.get("https://a.example/x", HttpKind::text, {});  // no callback wanted
    http.poll();
    // Three replies were due, but the request without a callback must be passed over rather than
    // called.
    EXPECT_EQ(calls, 2);
    // These two are left unpolled on purpose, so they are still waiting when the router goes out
    // of scope.
    http.get("https://a.example/x", HttpKind::text, [&](const HttpResult&) { ++calls; });
    http.get("http://127.0.0.1:9/doc", HttpKind::text, [&](const HttpResult&) { ++calls; });
  }
  EXPECT_EQ(fallback.pending(), 0u);
  EXPECT_EQ(local.pending(), 0u);
  // Polling the clients directly would run any callback left behind; the count has to stay at 2.
  fallback.poll();
  local.poll();
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace corv
