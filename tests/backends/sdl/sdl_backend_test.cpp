// The desktop backend's run modes and settings: interactive runs keep no log lines and follow the
// wall clock; scripted runs keep them and step 1/60 s; the url opener comes from the settings.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/content/settings.h"
#include "platform/services/clock.h"
#include "sdl_fixture.h"

namespace corv::testing {
namespace {

TEST(SdlBackendTest, ScriptedRunsKeepLogLinesAndStepFixedTime) {
  // The same checks run in both modes, with `scripted` itself as the expected value.
  for (const bool scripted : {false, true}) {
    SCOPED_TRACE(scripted ? "scripted" : "interactive");
    SdlFixture f(320, 180, scripted);
    ASSERT_TRUE(f.backend);
    const Services s = f.backend->services();
    EXPECT_EQ(s.log->capture, scripted);
    EXPECT_EQ(f.backend->scripted_input() != nullptr, scripted);
    EXPECT_EQ(f.backend->scripted_dialogs() != nullptr, scripted);
    EXPECT_EQ(dynamic_cast<FixedClock*>(s.clock) != nullptr, scripted);
    s.log->debug("a line");
    // The fixture sets the log level to error, yet the debug line is kept in a scripted run:
    // capture does not depend on the level. The exact count also requires that starting the
    // backend logged nothing.
    EXPECT_EQ(s.log->lines().size(), scripted ? 1u : 0u);
    EXPECT_NE(s.dialogs, nullptr);
    EXPECT_NE(s.capture, nullptr);
  }
}

TEST(SdlBackendTest, TheAndroidPreviewRunsAsTheAndroidPlatform) {
  use_offscreen_drivers();
  for (const PlatformKind kind : {PlatformKind::desktop, PlatformKind::android}) {
    BackendOptions options;
    // The backend is the desktop one both times; what must change is the platform that the app
    // service reports.
    options.platform = kind;
    options.content_dir = CORV_TEST_DATA "/sdl";
    options.data_dir = ::testing::TempDir() + "sdl_backend_platform";
    std::string error;
    const std::unique_ptr<Backend> b = make_desktop_backend(options, error);
    ASSERT_TRUE(b) << error;
    EXPECT_EQ(b->services().app->platform(), kind);
  }
}

TEST(SdlBackendTest, UrlOpenerComesFromTheSettings) {
  SdlFixture f(320, 180);
  ASSERT_TRUE(f.backend);
  EXPECT_EQ(f.backend->app().opener().command(), "xdg-open");
  const std::string opener = f.dir + "/opener.sh", seen = f.dir + "/opened.txt";
  // The temporary stream closes at the end of this statement, so the script is complete before it
  // is made executable and run. It writes its first argument and a newline to `seen`.
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" > '" << seen << "'\n";
  ::chmod(opener.c_str(), 0755);

  Settings settings;
  settings.set("url_opener", opener);
  f.backend->apply_settings(settings);
  EXPECT_EQ(f.backend->app().opener().command(), opener);
  f.backend->services().app->open_url("https://example.org/page");
  // The opener runs as a separate process, so the file may be read only after wait() reports that
  // it has finished.
  ASSERT_TRUE(f.backend->app().opener().wait(10));
  std::ifstream in(seen);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "https://example.org/page\n");

  // Applying settings without the key has to undo the earlier opener, not leave it in force.
  f.backend->apply_settings(Settings{});
  EXPECT_EQ(f.backend->app().opener().command(), "xdg-open") << "without the key: the default";
  settings.set("url_opener", "");
  f.backend->apply_settings(settings);
  EXPECT_EQ(f.backend->app().opener().command(), "xdg-open") << "an empty opener is no opener";
}

}  // namespace
}  // namespace corv::testing
