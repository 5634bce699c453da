// `corvanth --new DIR`: the game it writes passes --check without a problem and plays to its end; a
// folder it cannot use is refused with the usage code.
#include "app/starter_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>

#include "binary_run.h"
#include "platform/base/json.h"

namespace corv {
namespace {

namespace fs = std::filesystem;

// Most tests here run the corvanth binary on a scratch folder of their own: `--new` writes a game
// there, then further runs check or play it with scripts, and the exit code and printed text
// decide. The game must be written before anything reads it, so a failed `--new` stops the test at
// once. The wave test starts no process and reads the bytes of the sound generators directly.
// `dir` is initialised from `scratch`, so `scratch` has to stay declared first.
struct StarterGame : ::testing::Test {
  testing::ScratchFolder scratch{"corv-new"};
  fs::path dir = scratch.path();
  testing::RunResult run(const std::vector<std::string>& args) { return testing::run_corvanth(args, dir); }
};

TEST_F(StarterGame, ChecksCleanAndItsWalkthroughPlaysToTheEnd) {
  // The space in the name carries through every command below and forces the quotes expected in
  // the hint.
  const std::string game = (dir / "my game").string();
  const auto made = run({"--new", game});
  ASSERT_EQ(made.code, 0) << made.err;
  EXPECT_NE(made.out.find("corvanth --content '" + game + "'\n"), std::string::npos) << made.out;
  for (const char* f : {"scene.json", "strings/en.json", "strings/de.json", "settings.json", "walkthrough.script",
                        "art/room.svg", "art/key.svg", "sounds/click.wav", "sounds/door.wav"})
    EXPECT_TRUE(fs::is_regular_file(fs::path(game) / f)) << f;

  const auto check = run({"--check", "--content", game});
  EXPECT_EQ(check.code, 0) << check.out;
  // The whole output is compared, so a change to the starter's actions or to the wording of the
  // report has to be repeated here.
  EXPECT_EQ(check.out, game + ": the completion page can be reached from a new game; no dead end (4 actions, 1 states "
                                "searched)\n" + game + ": 0 errors, 0 warnings\n");

  const auto play = run({"--headless", "--strict", "--content", game, "--script", game + "/walkthrough.script"});
  EXPECT_EQ(play.code, 0) << play.err;
  // Its texts come from strings/: German with --lang de.
  std::ofstream(dir / "de.script") << "frames 2\nexpect state Title/Play_Page/Play/label.text Spielen\n";
  const auto german = run({"--headless", "--strict", "--lang", "de", "--content", game, "--script", (dir / "de.script").string()});
  EXPECT_EQ(german.code, 0) << german.err;
}

// The hint `--new` prints is a command a POSIX shell runs as it is: the folder quoted where it must be.
TEST_F(StarterGame, TheHintNamesTheFolderAsAShellReadsIt) {
  struct Case {
    std::string folder;  // under the scratch folder
    std::string quoted;  // as the hint writes it, after the scratch folder's path
  };
  // `quoted` ends with the closing quote but lacks the opening one, which belongs before the
  // scratch folder's path. A single quote inside the name closes the string, adds an escaped quote
  // and opens it again: it's becomes it'\''s followed by the closing quote.
  const Case cases[] = {
      {"plain-name_1.0", "plain-name_1.0"},
      {"with space", "with space'"},
      {"it's", "it'\\''s'"},
      {"$HOME;x", "$HOME;x'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const std::string game = (dir / c.folder).string();
    const auto made = run({"--new", game});
    ASSERT_EQ(made.code, 0) << made.err;
    // A name that needs quoting gains at least the closing quote, so equal strings mean a bare
    // word. The bare case also relies on the scratch path itself holding no character that needs
    // quotes.
    const bool plain = c.quoted == c.folder;
    const std::string hint = "corvanth --content " + (plain ? game : "'" + dir.string() + "/" + c.quoted);
    EXPECT_NE(made.out.find(hint + "\n"), std::string::npos) << made.out;
    // The shell reads the word back as the folder.
    const std::string word = made.out.substr(made.out.find("--content ") + 10);
    const fs::path echoed = dir / "echoed";
    // `word` runs to the end of the output, and dropping its last character removes the newline,
    // so the hint has to be the last thing printed. printf adds no newline of its own, which lets
    // the file equal the path exactly. Without quotes, "with space" would arrive as two arguments
    // and be echoed as "withspace".
    ASSERT_EQ(std::system(("printf %s " + word.substr(0, word.size() - 1) + " >" + testing::shell_quote(echoed.string())).c_str()), 0);
    EXPECT_EQ(testing::read_text(echoed), game);
  }
}

// The title page shows the game's own version, which the starter sets in its settings.
TEST_F(StarterGame, TheTitleShowsTheGamesVersion) {
  const std::string game = (dir / "game").string();
  ASSERT_EQ(run({"--new", game}).code, 0);
  std::ofstream(dir / "version.script") << "frames 2\nexpect state Title/version.text \"Current version 1.0\"\n";
  const auto r = run({"--headless", "--content", game, "--script", (dir / "version.script").string()});
  EXPECT_EQ(r.code, 0) << r.err;
}

TEST_F(StarterGame, TheSoundsAreWholeWaveFiles) {
  for (const std::string& wav : {starter_click_wav(), starter_door_wav()}) {
    // Stops the test before the reads below could pass the end of a short string; more than 44
    // bytes also means that sound data follows the header.
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    // Assembles four bytes, lowest first: 2C 01 00 00 gives 44 + 256 = 300. The cast to unsigned
    // char keeps a byte from 0x80 up from being sign-extended over the higher bits.
    const auto le32 = [&](std::size_t at) {
      return static_cast<std::uint32_t>(static_cast<unsigned char>(wav[at])) |
             static_cast<std::uint32_t>(static_cast<unsigned char>(wav[at + 1])) << 8 |
             static_cast<std::uint32_t>(static_cast<unsigned char>(wav[at + 2])) << 16 |
             static_cast<std::uint32_t>(static_cast<unsigned char>(wav[at + 3])) << 24;
    };
    // The RIFF size leaves out its own first 8 bytes, the tag and the size field.
    EXPECT_EQ(le32(4), wav.size() - 8);
    // The data size sits in the last four bytes of the 44-byte header, so equality means nothing
    // follows the samples.
    EXPECT_EQ(le32(40), wav.size() - 44);
  }
}

TEST_F(StarterGame, AFolderInUseIsRefusedWithTheUsageCode) {
  fs::create_directories(dir / "used");
  std::ofstream(dir / "used" / "notes.txt") << "mine";
  std::ofstream(dir / "a file") << "x";
  fs::create_directories(dir / "empty");
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // The folder "other" does not exist, so only the extra option can be the reason for that
  // refusal.
  const Case cases[] = {
      {{"--new", (dir / "used").string()}, "is not empty"},
      {{"--new", (dir / "a file").string()}, "is not a folder"},
      {{"--new", (dir / "other").string(), "--headless"}, "takes no other options"},
      {{"--new"}, "needs a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const auto r = run(c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // Exactly one newline: the refusal is a single line, with no help text after it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // A refusal must come before anything is written: the used folder gains no scene file and
  // "other" is not even created.
  EXPECT_FALSE(fs::exists(dir / "used" / "scene.json"));
  EXPECT_FALSE(fs::exists(dir / "other"));
  // An existing folder is accepted as long as it is empty.
  EXPECT_EQ(run({"--new", (dir / "empty").string()}).code, 0);
  EXPECT_TRUE(fs::exists(dir / "empty" / "scene.json"));
}

TEST_F(StarterGame, OnTheWebEverySaveIsMadeDurableWithSyncFiles) {
  const std::string game = (dir / "game").string();
  ASSERT_EQ(run({"--new", game}).code, 0);
  std::ofstream(dir / "sync.script") << "frames 2\ntap Title/Play_Page/Play\ntap Title/inst/Start\nframes 2\n"
                                        "tap Bg1/zoom1\nwait 0.5\ndump-state\n";
  // Each platform gets its own data folder, so the second run does not find the first one's save.
  for (const std::string platform : {"web", "desktop"}) {
    SCOPED_TRACE(platform);
    const auto r = run({"--headless", "--platform", platform, "--content", game, "--data-dir", (dir / platform).string(),
                        "--script", (dir / "sync.script").string()});
    ASSERT_EQ(r.code, 0) << r.err;
    const Json state = Json::parse(r.out);  // the one line of dump-state
    const std::size_t saves = state["saves"].size();
    // Without this, a web run that saved nothing would pass the comparison below as 0 == 0.
    EXPECT_GT(saves, 0u);
    // Counts only the entries equal to "SyncFiles", so other page calls do not disturb the
    // comparison.
    const std::size_t syncs = std::count(state["page_calls"].begin(), state["page_calls"].end(), Json("SyncFiles"));
    EXPECT_EQ(syncs, platform == "web" ? saves : 0u);
  }
}

TEST_F(StarterGame, AnUnreadableSaveIsToldToThePlayerInTheWindow) {
  const std::string game = (dir / "game").string(), data = (dir / "data").string();
  ASSERT_EQ(run({"--new", game}).code, 0);
  fs::create_directories(data);
  // Planted before the game starts, under the file name the game uses for its save in the data
  // folder.
  std::ofstream(fs::path(data) / "Corvanth.txt") << "not a save";
  std::ofstream(dir / "notice.script") << "frames 2\n"
                                          "expect log is unreadable\n"
                                          "expect state notice \"Your saved game could not be read, so a new game has begun.\"\n"
                                          "wait 7\n"
                                          "expect state notice \"\"\n";
  // Runs without --strict, since the unreadable save logs an error line and that option would fail
  // the script for it.
  const auto r = run({"--headless", "--content", game, "--data-dir", data, "--script", (dir / "notice.script").string()});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("is unreadable"), std::string::npos) << "errors are printed at the default level";
}

}  // namespace
}  // namespace corv
