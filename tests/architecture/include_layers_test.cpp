// The layers of src/: every #include points down (app -> driver, backends, game -> platform), game
// subsystems reach each other only through core, and only backends include SDL, curl or Emscripten.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace corv::testing {
namespace {

namespace fs = std::filesystem;

// The top folder of a path relative to src/ ("backends/sdl/x.h" -> "backends").
std::string top_folder(const std::string& path) { return path.substr(0, path.find('/')); }

// Counts every folder except these four, so core is included and a new game folder needs no change
// here. A new layer that is not game code must be added to the list, or its files may include
// core.
bool is_game_subsystem(const std::string& top) {
  return top != "platform" && top != "backends" && top != "app" && top != "driver";
}

// Whether a file at `from` (relative to src/) may include the project header `to`.
bool include_allowed(const std::string& from, const std::string& to) {
  // A name without a slash is its own top folder. Outside app, a header included by its bare name
  // is therefore refused, even from the same folder.
  const std::string a = top_folder(from), b = top_folder(to);
  if (a == "app") return true;
  if (b == "platform") return true;
  // Platform targets were accepted one line earlier, so this refuses whatever else a platform file
  // includes. The order of the two tests matters.
  if (a == "platform") return false;
  if (a == "backends") return b == "backends";
  if (a == "driver") return b == "driver";
  // For a file in exploration, its own folder and core pass while puzzles does not. For a file in
  // core both halves mean core, so core cannot reach audio.
  return b == a || (b == "core" && is_game_subsystem(a));
}

// System headers only a backend may include.
bool system_header_allowed(const std::string& from, const std::string& header) {
  // Anchored at the start, so SDL.h and SDL_mixer.h both match. Static, so the pattern is compiled
  // once and not for each include.
  static const std::regex backend_only(R"(^(SDL|curl/|emscripten))");
  return top_folder(from) == "backends" || !std::regex_search(header, backend_only);
}

// An #include line: a project header (any header under a top folder of src/, in quotes or in angle
// brackets) by the table, anything else as a system header.
bool include_line_allowed(const std::string& from, const std::string& header, bool quoted,
                          const std::vector<std::string>& project_folders) {
  const bool project = quoted || (header.find('/') != std::string::npos &&
                                  std::find(project_folders.begin(), project_folders.end(), top_folder(header)) !=
                                      project_folders.end());
  return project ? include_allowed(from, header) : system_header_allowed(from, header);
}

TEST(IncludeLayers, Rules) {
  struct Case {
    const char* from;
    const char* to;
    bool allowed;
  };
  const Case cases[] = {
      {"exploration/Title.cpp", "platform/scene/node.h", true},
      {"exploration/Title.cpp", "core/Global.h", true},
      {"exploration/Title.cpp", "exploration/Bgmove.h", true},
      {"exploration/Title.cpp", "backends/sdl/sdl_audio.h", false},
      {"exploration/Title.cpp", "backends/headless/canned_http.h", false},
      {"exploration/Title.cpp", "puzzles/NumberLock.h", false},
      {"core/Global.cpp", "audio/AudioManager.h", false},
      {"core/Global.cpp", "app/backend.h", false},
      {"platform/scene/scene.cpp", "core/Global.h", false},
      {"platform/scene/scene.cpp", "backends/headless/canned_http.h", false},
      {"backends/sdl/sdl_backend.h", "backends/curl/curl_http.h", true},
      {"backends/sdl/sdl_backend.h", "app/corvanth_app.h", false},
      {"backends/sdl/sdl_backend.h", "core/Global.h", false},
      {"driver/script_driver.cpp", "backends/headless/headless_backend.h", false},
      {"driver/script_driver.cpp", "platform/services/scripted_input.h", true},
      {"app/corvanth_app.cpp", "backends/sdl/sdl_backend.h", true},
  };
  for (const Case& c : cases) EXPECT_EQ(include_allowed(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
  EXPECT_FALSE(system_header_allowed("core/Global.cpp", "SDL.h"));
  EXPECT_FALSE(system_header_allowed("platform/services/http.h", "curl/curl.h"));
  EXPECT_TRUE(system_header_allowed("backends/sdl/sdl_audio.cpp", "SDL_mixer.h"));
  EXPECT_TRUE(system_header_allowed("core/Global.cpp", "string"));
  // Angle brackets do not make a project header a system one.
  const std::vector<std::string> folders = {"core", "platform", "puzzles", "exploration"};
  EXPECT_FALSE(include_line_allowed("exploration/Title.cpp", "puzzles/NumberLock.h", false, folders));
  EXPECT_TRUE(include_line_allowed("exploration/Title.cpp", "platform/scene/node.h", false, folders));
  EXPECT_TRUE(include_line_allowed("exploration/Title.cpp", "nlohmann/json.hpp", false, folders));
  EXPECT_FALSE(include_line_allowed("exploration/Title.cpp", "SDL.h", false, folders));
}

TEST(IncludeLayers, SourceTreeFollowsThem) {
  const fs::path src = fs::path(CORV_TEST_DATA) / ".." / ".." / "src";
  ASSERT_TRUE(fs::is_directory(src)) << src;
  static const std::regex include_line(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
  std::vector<std::string> folders;
  for (const auto& entry : fs::directory_iterator(src))
    if (entry.is_directory()) folders.push_back(entry.path().filename().string());
  std::vector<std::string> violations;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    ++files;
    const std::string from = fs::relative(entry.path(), src).generic_string();
    std::ifstream in(entry.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      std::smatch m;
      if (!std::regex_search(line, m, include_line)) continue;
      const std::string header = m[2];
      if (!include_line_allowed(from, header, m[1] == "\"", folders)) violations.push_back(from + ":" + std::to_string(n) + ": " + header);
    }
  }
  EXPECT_GT(files, 50);
  for (const auto& v : violations) ADD_FAILURE() << "include against the layers: " << v;
}

}  // namespace
}  // namespace corv::testing
