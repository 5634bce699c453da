// Global's web side: which host-page ad function each portal gets, the fallback to the maker's copy of
// the ad-controller document, and the one repeating schedule.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game_fixture.h"

namespace corv::testing {
namespace {

// Plays a game scene against routed HTTP replies and checks which page functions it calls, and
// when. Tests register replies with serve(); start() then loads the scene, fills in the hosts and
// runs frames so that the document can be fetched. After that play_web_ad() chooses a provider,
// and the test compares the log and the recorded page calls with what it expects. Routes must be
// set before start(), because the fetch happens during the frames that follow. The two addresses
// here must match what the settings in start() produce.
constexpr const char* kDistribution = "http://dist.test/0123456789abcdef0123456789abcdef/Ad_Controller.json";
constexpr const char* kMaker = "http://maker.test/games/Kiln3D/JSON/Ad_Controller.json";

// A status outside 200 to 299 also fills in the error, so reply("not found", 404) carries both its
// body and "HTTP status 404".
HttpResult reply(std::string text, int status = 200) {
  HttpResult r;
  r.status = status;
  r.text = std::move(text);
  if (status < 200 || status > 299) r.error = "HTTP status " + std::to_string(status);
  return r;
}

// Joins the arguments into a one-element JSON array without escaping, so they must not contain
// quotes or backslashes. The first four are site lists; the last names the list whose provider
// serves portals found in none of them.
std::string document(const std::string& gd, const std::string& cpm, const std::string& vrek,
                     const std::string& adinplay, const std::string& others) {
  return R"([{"gd_websites":")" + gd + R"(","cpm_websites":")" + cpm + R"(","vrek_websites":")" + vrek +
         R"(","adinplay_websites":")" + adinplay + R"(","others_ad":")" + others + R"("}])";
}

struct WebGame : GameFixture {
  explicit WebGame(PlatformKind platform = PlatformKind::web) : GameFixture(platform) {}
  // Loads the scene with the document hosts set, and runs its first frame.
  void start() {
    load(false);
    // Host and id are joined with /Ad_Controller.json to give kDistribution. They are set after
    // load() and before frames(), so the first frame already sees them.
    settings().set("distribution_host", "http://dist.test");
    settings().set("distribution_game_id", "0123456789abcdef0123456789abcdef");
    settings().set("maker_site", "http://maker.test");
    settings().set("website_name", "corvanth.example");
    frames();
  }
  void serve(const char* url, HttpResult r) { base.http.route(url, std::move(r)); }
  long ad_calls(const std::string& fn) const { return std::count(page.calls.begin(), page.calls.end(), fn); }
  // Keeps order and repeats, so comparing with a one-element list proves one single ad call and no
  // other provider.
  std::vector<std::string> ads() const {
    std::vector<std::string> out;
    for (const auto& c : page.calls)
      if (c != "SyncFiles") out.push_back(c);
    return out;
  }
};

TEST(WebAdsTest, EachRowOfTheTableCallsItsProvider) {
  struct Row {
    const char* site;
    std::string doc;
    const char* log;
    const char* call;  // the page function called
    double after;      // seconds until it is called
  };
  const Row rows[] = {
      {"a.portal", document("a.portal,b.portal", "a.portal", "", "", ""), "run_gd_ad", "gd_ad_fun", 10},
      {"c.portal", document("", "c.portal", "", "", ""), "run_cpm", "cpm_ad_fun", 0},
      {"d.portal", document("", "", "x.portal,d.portal", "", ""), "run_vrek_ad", "vrek_ad_fun", 0},
      {"e.portal", document("", "", "", "e.portal", ""), "run_adinplay_ad", "adinplay_ad_fun", 0},
      {"portal", document("", "", "", "", ""), "other_run_error_vrek_ad", "vrek_ad_fun", 0},
      {"f.portal", document("", "", "", "", "gd_websites"), "other_gd_ad", "gd_ad_fun", 20},
      {"f.portal", document("", "", "", "", "cpm_websites"), "other_run_cpm", "cpm_ad_fun", 0},
      {"f.portal", document("", "", "", "", "vrek_websites"), "other_run_vrek_ad", "vrek_ad_fun", 0},
      {"f.portal", document("", "", "", "", "adinplay_websites"), "other_run_adinplay_ad", "adinplay_ad_fun", 0},
      // A shorter name matches a list that holds a longer one.
      {"portal", document("", "", "", "my.portal.com", ""), "run_adinplay_ad", "adinplay_ad_fun", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.site) + " -> " + row.log);
    // A new game for each row, because the schedule starts once per run and log lines would carry
    // over.
    WebGame g;
    g.serve(kDistribution, reply(row.doc));
    g.start();
    g.frames(2);
    EXPECT_TRUE(g.log().contains("json_loaded"));
    g.global().kiln_call(row.site);
    EXPECT_TRUE(g.log().contains(std::string("domain_name") + row.site));
    g.global().play_web_ad();
    EXPECT_TRUE(g.log().contains(std::string("web_name...") + row.site));
    EXPECT_TRUE(g.log().contains(row.log));
    if (row.after > 0) {
      EXPECT_TRUE(g.ads().empty());
      // Brackets the delay: for 10 seconds, nothing may be called at 9.5 and the call must have
      // come by 10.5.
      g.seconds(row.after - 0.5);
      EXPECT_TRUE(g.ads().empty());
      g.seconds(1);
      EXPECT_TRUE(g.log().contains("gd...playing"));
    }
    EXPECT_EQ(g.ads(), std::vector<std::string>{row.call});
  }
}

TEST(WebAdsTest, TheMakersCopyIsReadWhenTheDistributionHostFails) {
  const HttpResult failures[] = {HttpResult{0, "connection refused", "", nullptr}, reply("not found", 404),
                                 reply("<html>oops</html>"), reply("[]"), reply(R"([{"gd_websites": {}}])")};
  for (const HttpResult& failure : failures) {
    SCOPED_TRACE(failure.text + failure.error);
    WebGame g;
    g.serve(kDistribution, failure);
    g.serve(kMaker, reply(document("", "corvanth.example", "", "", "")));
    g.start();
    // Leaves frames for the failed request and then for the one to the maker's address.
    g.frames(10);
    EXPECT_TRUE(g.log().contains("not_load_json"));
    EXPECT_TRUE(g.S().ad_json);
    g.global().play_web_ad();  // the page never called kiln_call: the built-in name
    EXPECT_TRUE(g.log().contains("run_cpm"));
    EXPECT_EQ(g.ads(), std::vector<std::string>{"cpm_ad_fun"});
  }
}

TEST(WebAdsTest, WithoutAnyDocumentEveryAdIsGdAfterTenSeconds) {
  WebGame g;  // neither address answers
  g.start();
  g.frames(3);
  EXPECT_FALSE(g.S().ad_json);
  g.global().play_web_ad();
  EXPECT_TRUE(g.log().contains("json_fail_run_gd_ad"));
  g.seconds(9.5);
  EXPECT_TRUE(g.ads().empty());
  g.seconds(1);
  EXPECT_EQ(g.ads(), std::vector<std::string>{"gd_ad_fun"});
}

TEST(WebAdsTest, TheRepeatingScheduleStartsOncePerRun) {
  WebGame g;
  g.serve(kDistribution, reply(document("", "", "", "", "gd_websites")));
  g.start();
  g.frames(2);
  g.global().play_web_ad();  // play
  g.seconds(5);
  g.global().play_web_ad();  // the walkthrough control
  g.global().play_web_ad();  // a skipped puzzle
  // The first play falls due at 20 seconds, and this reaches 21, so one call is expected. Had the
  // two plays at 5 seconds started schedules of their own, their calls at 25 would push the later
  // total above 2.
  g.seconds(16);
  EXPECT_EQ(g.ad_calls("gd_ad_fun"), 1);
  g.seconds(300);
  EXPECT_EQ(g.ad_calls("gd_ad_fun"), 2);
}

TEST(WebAdsTest, OtherPlatformsNeitherReadTheDocumentNorShowAds) {
  for (PlatformKind platform : {PlatformKind::desktop, PlatformKind::android}) {
    WebGame g(platform);
    // The document lists the built-in site name, so on the web an ad would follow; only the
    // platform differs here.
    g.serve(kDistribution, reply(document("corvanth.example", "", "", "", "")));
    g.start();
    g.frames(3);
    EXPECT_FALSE(g.log().contains("json_loaded"));
    EXPECT_FALSE(g.log().contains("not_load_json"));
    g.global().play_web_ad();
    g.seconds(30);
    EXPECT_TRUE(g.ads().empty());
  }
}

}  // namespace
}  // namespace corv::testing
