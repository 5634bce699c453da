// The spreadsheet request: its secret key never reaches the log, and a missing key or a reply
// without the cells ends in one line.
#include "promo/Gjson.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "promo_fixture.h"

namespace corv::testing {
namespace {

const std::string kKey = "AIzaSyD-secret-key-0123456789abcdefghij";

struct Spreadsheet : ::testing::Test {
  std::string root = ::testing::TempDir() + "gjson_" + std::to_string(::getpid());
  std::optional<PythonHttpServer> server;
  CurlHttp http{header_only_decoder, PromoGame::quick()};
  SceneFixture f;

  void SetUp() override {
    std::filesystem::create_directories(root + "/v4/spreadsheets");
    server.emplace(root);
    Services s = f.services();
    s.http = &http;
    s.settings = &settings;
    f.scene = std::make_unique<Scene>(s, &f.registry);
    f.engine = std::make_unique<Engine>(*f.scene);
  }
  void TearDown() override {
    f.engine.reset();
    f.scene.reset();
    std::filesystem::remove_all(root);
  }
  void serve(const std::string& id, const std::string& body) { std::ofstream(root + "/v4/spreadsheets/" + id) << body; }
  void run() {
    f.root().add_child("sheet").add_component<Gjson>();
    f.frames();
    for (int i = 0; i < 500 && (http.pending() > 0 || f.scene->task_count() > 0); ++i) {
      http.wait_for_result(0.01);
      f.frames();
    }
  }
  std::string all_lines() {
    std::string all;
    for (const LogLine& l : f.log.lines()) all += l.text + "\n";
    return all;
  }
  Settings settings;
};

TEST_F(Spreadsheet, LogsTheThreeCellsAndNeverTheKey) {
  // The server's file name is the id; it ignores the query (which carries the key).
  serve("sheet1", R"({"sheets": [{"data": [{"rowData": [{"values": [
      {"userEnteredValue": {"stringValue": "Lantern Bay"}}, {"userEnteredValue": {"numberValue": 42}},
      {"userEnteredValue": {"boolValue": true}}]}]}]}]})");
  settings.set("spreadsheet_host", server->base());
  settings.set("spreadsheet_id", "sheet1");
  settings.set("spreadsheet_api_key", kKey);
  run();
  ASSERT_EQ(server->requests().size(), 1u);
  EXPECT_EQ(server->requests()[0], "/v4/spreadsheets/sheet1?includeGridData=true&key=" + kKey);
  EXPECT_TRUE(f.log.contains("Lantern Bay"));
  EXPECT_TRUE(f.log.contains("42"));
  EXPECT_TRUE(f.log.contains("true"));
  EXPECT_EQ(all_lines().find(kKey), std::string::npos);
  EXPECT_EQ(all_lines().find("/v4/spreadsheets"), std::string::npos) << "the address is not logged either";
}

TEST_F(Spreadsheet, FailuresEndInOneLineWithoutTheKey) {
  serve("short",
        R"({"sheets": [{"data": [{"rowData": [{"values": [{"userEnteredValue": {"stringValue": "a"}}]}]}]}]})");
  serve("notjson", "<html>quota exceeded</html>");
  serve("empty", R"({"sheets": []})");
  // A cell's value nested far deeper than any reader allows: refused while parsing.
  serve("deep", R"({"sheets": [{"data": [{"rowData": [{"values": [{"userEnteredValue": {"x": )" +
                    std::string(100000, '[') + std::string(100000, ']') + "}}]}]}]}]}");
  const struct {
    const char* id;
    const char* host_suffix;
    const char* reason;  // the line before the last, empty when the reply did not arrive
  } cases[] = {{"short", "", "spreadsheet reply not read: no cell 2"},
               {"notjson", "", "spreadsheet reply not read: not JSON (stopped at byte 1)"},
               {"empty", "", "spreadsheet reply not read: no cell 1"},
               {"deep", "", "spreadsheet reply not read: JSON nested deeper than 256 levels"},
               {"missing", "", ""},
               {"short", "/status/403", ""},
               {"short", "/drop", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + c.host_suffix);
    f.log.clear();
    settings.set("spreadsheet_host", server->base() + c.host_suffix);
    settings.set("spreadsheet_id", c.id);
    settings.set("spreadsheet_api_key", kKey);
    run();
    const auto& lines = f.log.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().text, "not_load_gjson");
    if (*c.reason) {
      ASSERT_GE(lines.size(), 2u);
      EXPECT_EQ(lines[lines.size() - 2].text, c.reason);
    } else {
      EXPECT_EQ(lines.size(), 1u);
    }
    EXPECT_EQ(all_lines().find(kKey), std::string::npos);
  }
}

TEST_F(Spreadsheet, WithoutAKeyNothingIsAsked) {
  settings.set("spreadsheet_host", server->base());
  settings.set("spreadsheet_id", "sheet1");
  run();
  EXPECT_TRUE(server->requests().empty());
  ASSERT_EQ(f.log.lines().size(), 1u);
  EXPECT_EQ(f.log.lines()[0].level, LogLevel::warning);
  EXPECT_EQ(f.log.lines()[0].text, "spreadsheet request skipped: the setting spreadsheet_api_key is not set");
}

}  // namespace
}  // namespace corv::testing
