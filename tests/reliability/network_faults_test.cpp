// The built-in game against a hostile promotion server (tests/support/http_server.py on a copy of
// tests/data/promo_web with hostile documents added): refused connections, 404 and 500, stalls,
// truncated and oversized replies, documents that are not lists (an HTML page, JSON nested 10,000
// deep, invalid UTF-8) and icons that are not pictures or far too large. In every case no frame waits for the
// network, the popup list falls back to the maker's copy or gives up with a debug line that says why,
// a downloaded list cannot make the game read a local file, and the title page still starts play.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "backends/curl/curl_http.h"
#include "game_fixture.h"
#include "platform/scene/collision.h"
#include "python_http_server.h"

namespace corv::testing {
namespace {

namespace fs = std::filesystem;

// A port of 127.0.0.1 that nothing listens on.
int closed_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

bool header_only_decoder(const std::string& bytes, Image& out, std::string& error) {
  if (!image_dimensions(bytes, out.width, out.height) || out.width <= 0 || out.height <= 0) {
    error = "not an image";
    return false;
  }
  out.rgba.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4, 0);
  return true;
}

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error("no \"" + from + "\" in the sample list");
  return text.replace(at, from.size(), to);
}

// The built-in game's content folder.
fs::path content() { return fs::weakly_canonical(fs::path(CORV_TEST_DATA) / "../../scene"); }

// The sample web folder with the hostile documents added.
struct HostileRoot {
  ScratchFolder folder{"corvanth-hostile-web"};
  fs::path root = folder.path();

  HostileRoot() {
    fs::copy(std::string(CORV_TEST_DATA) + "/promo_web", root, fs::copy_options::recursive);
    const std::string ok = read(root / "ok/Plov_Popup.json");
    write(root / "deep/Plov_Popup.json", std::string(10000, '[') + std::string(10000, ']'));
    write(root / "badutf8/Plov_Popup.json", replaced(ok, "Lantern Bay", "Lantern \xff\xfe Bay"));
    // A PNG header of 20,000 x 20,000: the size is read from the header and refused before decoding.
    std::string vast = read(root / "icons/huge.png");
    for (int k = 0; k < 2; ++k)
      for (int b = 0; b < 4; ++b) vast[static_cast<std::size_t>(16 + 4 * k + b)] = "\x00\x00\x4e\x20"[b];
    write(root / "icons/vast.png", vast);
    write(root / "icons/page.png", "<html><body>Not found</body></html>");
    // A local file, inside the content folder even, named by a downloaded list.
    const std::string local = "file://" + (content() / "promo/icons/clockwork_attic.png").string();
    write(root / "badicons/Plov_Popup.json",
          replaced(replaced(replaced(ok, "lantern_bay.png", "vast.png"), "copper_key.png", "page.png"),
                   "../icons/clockwork_attic.png", local));
  }
};

struct Outcome {
  bool loaded = false;
  std::vector<std::string> lines;  // every line, in order
  double longest_frame = 0;        // wall seconds
  bool playing = false;            // in the first room, the popup closed if it opened
};

// Runs the built-in game with its promotion hosts on `distribution` and `maker` until the popup's
// work is over; play is started from the title page at once, while the downloads run.
Outcome play(const std::string& distribution, const std::string& maker, const std::string& list_id) {
  CurlHttpOptions options;
  options.connect_timeout_ms = 1000;
  options.timeout_ms = 2000;
  options.file_root = content().string();  // as the game reads its sample documents
  CurlHttp http{header_only_decoder, options};
  GameFixture game(PlatformKind::desktop, "../../scene");
  game.http = &http;
  game.load(false);
  game.settings().set("distribution_host", distribution);
  game.settings().set("maker_site", maker);
  game.settings().set("popup_list_id", list_id);

  Outcome out;
  const auto frame = [&] {
    const auto t0 = std::chrono::steady_clock::now();
    game.frames();
    out.longest_frame =
        std::max(out.longest_frame, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  };
  const auto tap = [&](const std::string& path) {
    const Rect r = game.at(path).get_component<BoxCollider>()->world_bounds();
    game.base.input.move_to(game.base.screen_of({r.x + r.w / 2, r.y + r.h / 2}));
    game.base.input.press();
    frame();
    game.base.input.release();
    for (int i = 0; i < 30; ++i) frame();
  };
  // The popup opens by itself once its icons are in, over whatever is shown: the player closes it.
  const auto close_popup = [&] {
    Node& popup = game.at("Game_Popup");
    if (popup.local_position.y > 799 && !game.scene().tweens().is_tweening(popup)) return;
    for (int i = 0; i < 40; ++i) frame();
    tap("Game_Popup/close");
  };
  // A tap the popup took as it opened is tapped again, as a player would.
  const auto tap_until = [&](const std::string& path, const std::string& shown) {
    for (int k = 0; k < 5 && !game.at(shown).active_self(); ++k) {
      close_popup();
      if (game.at(path).active_in_hierarchy()) tap(path);
    }
  };
  frame();
  tap_until("Title/Play_Page/Play", "Title/inst");
  tap_until("Title/inst/Start", "Bg1");

  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while ((http.pending() > 0 || game.scene().task_count() > 0) && std::chrono::steady_clock::now() < until) {
    http.wait_for_result(0.005);
    frame();
  }
  EXPECT_EQ(http.pending(), 0u) << "the downloads ended";
  out.loaded = game.S().popup_loaded;
  close_popup();
  out.playing = game.at("Bg1").active_self() && game.at("inventory").active_self() && !game.at("Title").active_self();
  for (const LogLine& l : game.log().lines()) out.lines.push_back(l.text);
  return out;
}

bool first_attempt_says(const Outcome& o, const std::string& reason) {
  return std::any_of(o.lines.begin(), o.lines.end(), [&](const std::string& l) {
    return l.starts_with("popup list attempt 1 failed: ") && l.find(reason) != std::string::npos;
  });
}
int count_line(const Outcome& o, const std::string& text) {
  return static_cast<int>(std::count(o.lines.begin(), o.lines.end(), text));
}

TEST(NetworkFaults, TheGameGoesOnAndSaysWhyEachDownloadFailed) {
  HostileRoot web;
  PythonHttpServer server(web.root.string(), /*stall_seconds=*/4);
  const std::string base = server.base();
  const std::string refused = "http://127.0.0.1:" + std::to_string(closed_port());
  const struct {
    const char* name;
    std::string distribution, maker, list_id;
    const char* reason;  // in the first attempt's debug line
    bool loaded;         // from the maker's copy, unless both hosts fail
  } cases[] = {
      {"refused everywhere", refused, refused, "ok", "Couldn't connect", false},
      {"refused, then the maker's copy", refused, base, "ok", "Couldn't connect", true},
      {"404 everywhere", base + "/status/404", base + "/status/404", "ok", "HTTP status 404", false},
      {"500, then the maker's copy", base + "/status/500", base, "ok", "HTTP status 500", true},
      {"stalled past the timeout everywhere", base + "/stall", base + "/stall", "ok", "timed out", false},
      {"a truncated reply", base + "/truncate", base, "ok", "transfer closed", true},
      {"a reply of 100 MB", base + "/big/100000000", base, "ok", "reply larger than 8388608 bytes", true},
      {"an HTML page with status 200", base, base, "html", "not a list of games (not JSON (stopped at byte 1))", true},
      {"JSON nested 10,000 deep", base, base, "deep", "not a list of games (JSON nested deeper than 256 levels)", true},
      {"invalid UTF-8", base, base, "badutf8", "not a list of games (not JSON (stopped at byte", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = play(c.distribution, c.maker, c.list_id);
    EXPECT_TRUE(o.playing) << "play started while the downloads ran";
    EXPECT_LT(o.longest_frame, 1.0) << "no frame waits for the network (the stalls last 2 s and more)";
    EXPECT_TRUE(first_attempt_says(o, c.reason)) << c.reason;
    EXPECT_EQ(o.loaded, c.loaded);
    EXPECT_EQ(count_line(o, "json..load..faileddddddddd"), c.loaded ? 0 : 1);
    EXPECT_EQ(count_line(o, "loading..."), c.loaded ? 5 : 0) << "every icon of the maker's copy arrived";
  }
}

TEST(NetworkFaults, IconsThatAreNotPicturesFarTooLargeOrLocalFilesSkipTheirPages) {
  HostileRoot web;
  PythonHttpServer server(web.root.string());
  const Outcome o = play(server.base(), server.base(), "badicons");
  EXPECT_TRUE(o.playing);
  EXPECT_LT(o.longest_frame, 1.0);
  EXPECT_EQ(count_line(o, "error_json_load"), 3) << "the 20,000 x 20,000 icon, the HTML page, the local file";
  EXPECT_EQ(count_line(o, "popup page 2: entry 2 names a file address in a downloaded list; not read"), 1);
  EXPECT_EQ(count_line(o, "loading..."), 2);
  EXPECT_TRUE(o.loaded) << "the fifth icon arrived";
  const std::vector<std::string> requests = server.requests();
  EXPECT_NE(std::find(requests.begin(), requests.end(), "/icons/vast.png"), requests.end());
}

}  // namespace
}  // namespace corv::testing
