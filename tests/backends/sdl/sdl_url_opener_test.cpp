// Opening addresses: only http, https and file; the address reaches the opener as one argument.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "backends/sdl/url_opener.h"

namespace corv::testing {
namespace {

// Runs UrlOpener against a small shell script that records its argument count and arguments in
// argv.txt, so a test can read back what reached the opener. The fixture writes that script into
// its folder before each test; a test then opens an address, waits for the script to end and reads
// the file. The address filter is also checked by itself, through a table of addresses.
std::string read_text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct UrlOpenerTest : ::testing::Test {
  // One folder per test process: ctest runs the tests of this suite at the same time.
  std::string dir = ::testing::TempDir() + "url_opener_test_" + std::to_string(::getpid());
  std::string opener = dir + "/opener.sh";
  SilentLog log;
  void SetUp() override {
    // The folder name depends only on the process id, so an argv.txt left by an earlier test in
    // this process would break the check that the opener never ran.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The script writes $# and then one line per argument, so a single argument x gives "1", then
    // "x". The temporary stream closes at the end of this statement, so the script is complete
    // before it is run.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << dir << "/argv.txt'\n";
    ::chmod(opener.c_str(), 0755);
  }
};

TEST_F(UrlOpenerTest, OnlyWebAndFileAddressesAreAllowed) {
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://example.org/page?a=1&b=2", true}, {"http://127.0.0.1:8080/", true}, {"HTTPS://EXAMPLE.ORG", true},
      {"file:///tmp/doc.html", true},             {"javascript:alert(1)", false},   {"mailto:someone@example.org", false},
      {"ftp://example.org/file", false},          {"-h", false},                    {"", false},
      {"http:example.org", false},                {"https://example.org/\nsecond line", false},
      {"steam://run/1", false},
  };
  for (const Case& c : cases) EXPECT_EQ(UrlOpener::allowed(c.url), c.allowed) << c.url;
}

TEST_F(UrlOpenerTest, AddressIsOneArgumentAndNoShellRunsIt) {
  UrlOpener o(log, opener);
  // A shell would split this at the space and run the touch commands, creating pwned or pwned2.
  const std::string url = "https://example.org/a b?x=1&y=$(touch " + dir + "/pwned);touch " + dir + "/pwned2 'q\"";
  ASSERT_TRUE(o.open(url));
  ASSERT_TRUE(o.wait(10));
  EXPECT_EQ(read_text(dir + "/argv.txt"), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir + "/pwned"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/pwned2"));
}

TEST_F(UrlOpenerTest, RefusedAddressesAndMissingOpenerAreLogged) {
  UrlOpener o(log, opener);
  EXPECT_FALSE(o.open("javascript:alert(1)"));
  EXPECT_TRUE(log.contains("refused to open \"javascript:alert(1)\""));
  EXPECT_TRUE(o.wait(1));
  EXPECT_FALSE(std::filesystem::exists(dir + "/argv.txt")) << "the opener never ran";

  UrlOpener missing(log, dir + "/no-such-opener");
  EXPECT_FALSE(missing.open("https://example.org/"));
  EXPECT_TRUE(log.contains("could not start"));
}

}  // namespace
}  // namespace corv::testing
