/*
 * Loads scenes together with their settings and secrets files and checks the typed values, the
 * defaults and the reported problems. The fixture builds a content folder and a separate
 * configuration folder, points the environment at the latter and hands its settings object to the
 * scene's services, through which a load fills it. Tests then write files, load and query that
 * object. Environment variables belong to the whole process, so the constructor sets them to a
 * known state before each test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/content/scene_loader.h"
#include "platform/content/settings.h"
#include "scene_fixture.h"

namespace corv {
namespace {

namespace fs = std::filesystem;

struct SettingsFixture : ::testing::Test {
  // Declared before the two folders below, because members are initialised in order and both paths
  // are built from this one.
  fs::path base = fs::temp_directory_path() / ("corv_settings_" + std::to_string(::getpid()));
  fs::path content = base / "content";
  fs::path config = base / "config";
  testing::SceneFixture fx;
  Settings settings;

  SettingsFixture() {
    fs::remove_all(base);
    fs::create_directories(content);
    // The secrets file goes here, beside the content folder and not in it. The variables set next
    // keep the user's own configuration and any key in the shell from reaching the tests.
    fs::create_directories(config / "corvanth");
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::unsetenv("CORV_SPREADSHEET_API_KEY");
    settings.secret_keys = {"spreadsheet_api_key"};
    // The services hold a plain pointer, so values loaded through the scene can be read straight
    // from this member.
    fx.scene->services().settings = &settings;
  }
  ~SettingsFixture() override { fs::remove_all(base); }
  void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
  LoadResult load() { return load_scene(*fx.scene, {content.string()}); }
  static std::string all(const LoadResult& r) {
    std::string out;
    for (const auto& p : r.problems) out += p.format() + "\n";
    return out;
  }
};

TEST_F(SettingsFixture, NamedSettingsFileGivesTypedValuesWithDefaults) {
  write(content / "scene.json", R"({"settings": "game.json", "root": {}})");
  write(content / "game.json", R"({
    // hosts and ids
    "promo_host": "http://127.0.0.1:8080", "retries": 3, "volume": 0.5, "web": true,
    "hosts": ["a", "b"], "mixed": ["a", 1], "huge": 18446744073709551615, "far": 1e300
  })");
  const LoadResult r = load();
  ASSERT_TRUE(r.problems.empty()) << all(r);
  EXPECT_EQ(settings.get_string("promo_host"), "http://127.0.0.1:8080");
  // The default differs from the stored value, so a result of 3 can only come from the file.
  EXPECT_EQ(settings.get_int("retries", 9), 3);
  EXPECT_FLOAT_EQ(settings.get_float("volume"), 0.5f);
  // An int may be read as a float, but not the other way round: "volume" is 0.5 and read as an int
  // gives the default.
  EXPECT_FLOAT_EQ(settings.get_float("retries"), 3.0f);
  EXPECT_TRUE(settings.get_bool("web"));
  EXPECT_EQ(settings.get_strings("hosts"), (std::vector<std::string>{"a", "b"}));
  // One element of another type spoils the whole list; the texts in it are not returned on their
  // own.
  EXPECT_TRUE(settings.get_strings("mixed").empty());
  // Absent or of another type: the default.
  EXPECT_EQ(settings.get_int("volume", 7), 7);
  EXPECT_EQ(settings.get_string("retries", "none"), "none");
  EXPECT_EQ(settings.get_int("missing", -1), -1);
  // Beyond an int or a float: the default, not a wrapped or infinite value.
  EXPECT_EQ(settings.get_int("huge", 5), 5);
  // 1e300 is a valid double but far above the largest float, about 3.4e38.
  EXPECT_FLOAT_EQ(settings.get_float("far", 2.0f), 2.0f);
  EXPECT_FALSE(settings.has("missing"));
  EXPECT_EQ(fx.scene->services().settings->get_int("retries"), 3);
}

TEST_F(SettingsFixture, SecretsComeFromTheEnvironmentOrTheSecretsFileNeverFromContent) {
  // Names no settings file, so the load takes settings.json from the content folder.
  write(content / "scene.json", R"({"root": {}})");
  write(content / "settings.json", R"({"spreadsheet_api_key": "leaked", "sheet": "s1"})");
  {
    const LoadResult r = load();
    ASSERT_EQ(r.problems.size(), 1u) << all(r);
    EXPECT_NE(r.problems[0].format().find("settings.json: -: spreadsheet_api_key: a secret does not belong in the "
                                          "settings file; set CORV_SPREADSHEET_API_KEY"),
              std::string::npos)
        << all(r);
    // The secret is dropped, not just reported, while the other values of the same file are kept.
    EXPECT_FALSE(settings.has("spreadsheet_api_key"));
    EXPECT_EQ(settings.get_string("sheet"), "s1");
  }

  // A settings file may name further secret keys itself, which lets promo_token be taken from the
  // secrets file.
  write(content / "settings.json", R"({"secret_keys": ["promo_token"], "sheet": "s1"})");
  write(config / "corvanth" / "secrets.json", R"({"spreadsheet_api_key": "from-file", "promo_token": 42})");
  // Assigns to the same object, so the pointer in the services stays valid, but this also clears
  // secret_keys, which must be set again before the load.
  settings = Settings{};
  settings.secret_keys = {"spreadsheet_api_key"};
  ASSERT_TRUE(load().problems.empty());
  EXPECT_EQ(settings.get_string("spreadsheet_api_key"), "from-file");
  // A value from the secrets file keeps its JSON type, here an int.
  EXPECT_EQ(settings.get_int("promo_token"), 42);

  ::setenv("CORV_SPREADSHEET_API_KEY", "from-env", 1);
  // The secrets file still holds "from-file", so this load shows that the environment takes
  // precedence and that a new load replaces an earlier value.
  ASSERT_TRUE(load().problems.empty());
  EXPECT_EQ(settings.get_string("spreadsheet_api_key"), "from-env");
  ::unsetenv("CORV_SPREADSHEET_API_KEY");
}

TEST_F(SettingsFixture, SecretsFileInsideTheContentFolderIsNotRead) {
  // There is no settings.json here and that is no problem in itself; only a settings file named by
  // the scene has to exist.
  write(content / "scene.json", R"({"root": {}})");
  write(content / "secrets.json", R"({"spreadsheet_api_key": "in-content"})");
  // Names a readable file with a valid key, so the refusal depends on its location alone.
  settings.secrets_file = (content / "secrets.json").string();
  const LoadResult r = load();
  ASSERT_EQ(r.problems.size(), 1u) << all(r);
  EXPECT_NE(r.problems[0].message.find("must lie outside the content folder"), std::string::npos);
  EXPECT_FALSE(settings.has("spreadsheet_api_key"));
}

TEST_F(SettingsFixture, BadSettingsFilesAreReported) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"settings": "nope.json", "root": {}})", ": -: settings: missing settings file \"nope.json\""},
      {R"({"settings": "../x.json", "root": {}})", ": -: settings: settings path \"../x.json\" is absolute"},
      {R"({"settings": 3, "root": {}})", ": -: settings: expected a file name, found 3"},
      {R"({"settings": "bad.json", "root": {}})", "bad.json:1:7: -: -: invalid JSON: syntax error while parsing value"},
      {R"({"settings": "list.json", "root": {}})", "list.json: -: -: the settings file must hold a JSON object"},
  };
  // Neither file is named by every case; they wait in the folder for the cases that refer to them.
  // In this one the value is missing at column 7, where the brace stands.
  write(content / "bad.json", "{\"a\": }");
  write(content / "list.json", "[1]");
  for (const auto& [scene, expected] : cases) {
    SCOPED_TRACE(scene);
    write(content / "scene.json", scene);
    fx.reset();
    // Set again after each reset, so that the scene about to be loaded has the settings object.
    fx.scene->services().settings = &settings;
    const LoadResult r = load();
    ASSERT_EQ(r.problems.size(), 1u) << all(r);
    EXPECT_NE(r.problems[0].format().find(expected), std::string::npos) << all(r);
  }
}

TEST(SettingsNames, EnvironmentNameOfAKey) {
  EXPECT_EQ(Settings::environment_name("spreadsheet_api_key"), "CORV_SPREADSHEET_API_KEY");
  // Letters go to upper case, and dots and hyphens become underscores, so "ad.unit-id" and
  // "ad_unit_id" share one variable.
  EXPECT_EQ(Settings::environment_name("ad.unit-id"), "CORV_AD_UNIT_ID");
}

}  // namespace
}  // namespace corv
