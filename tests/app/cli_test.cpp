// The built `corvanth` binary: options, exit codes, and scripts played end to end on a fixture scene.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "binary_run.h"
#include "platform/base/json.h"

namespace corv {
namespace {

namespace fs = std::filesystem;

// CORV_TEST_DATA must expand to a string literal, since it is joined to the folder name at compile
// time.
const std::string kFixture = CORV_TEST_DATA "/driver_fixture";

using testing::read_text;
using testing::shell_quote;
using testing::RunResult;
using Result = RunResult;

// Counts newline characters, so a last line without one is not counted; a result of 1 therefore
// also shows that the line was ended.
std::size_t line_count(const std::string& s) { return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n')); }

// GoogleTest builds a new fixture for each test, so files and data folders do not carry over from
// one to the next. scratch must stay declared before dir, which is initialised from it.
struct CliTest : ::testing::Test {
  testing::ScratchFolder scratch{"corv-cli"};
  fs::path dir = scratch.path();

  // Runs the binary with `args`; `env` is a list of NAME=value words put before it.
  Result run(const std::vector<std::string>& args, const std::string& env = "") {
    // With an empty env the command still begins with the env utility, which then just starts the
    // binary. Callers quote values themselves, as the TMPDIR cases do with shell_quote.
    return testing::run_corvanth(args, dir, "env " + env);
  }
  std::string write(const std::string& name, const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the text is on disk before a
    // run reads the returned path.
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
};

// Covers the usage errors: each must exit with 2, print a single prefixed line on stderr and leave
// stdout empty, so a calling script can tell them from a failed run, which exits with 1.
TEST_F(CliTest, BadOptionsExitWithCodeTwoAndOneLine) {
  // The space in the name makes the cases below also check that a path with a space arrives as one
  // argument and is printed whole.
  const std::string file = write("a file", "x");
  struct Case {
    std::vector<std::string> args;
    std::string says;  // in the line
  };
  // The values sit on the edges of what is accepted: 4294967296 is 2 to the power 32, one more
  // than an unsigned 32-bit seed can hold, and "--platform=" gives a value that is present but
  // empty, with a different message from a missing one such as a bare "--seed".
  const std::vector<Case> cases = {
      {{"--bogus"}, "unknown option"},
      {{"extra"}, "unexpected argument"},
      {{"--headless", "--seed", "x"}, "--seed must be"},
      {{"--seed", "-1"}, "--seed must be"},
      {{"--seed", "4294967296"}, "--seed must be"},
      {{"--seed"}, "needs a value"},
      {{"--frames", "-1"}, "--frames must be"},
      {{"--frames", "ten"}, "--frames must be"},
      {{"--platform", "ios"}, "--platform must be"},
      {{"--platform="}, "needs a non-empty value"},
      {{"--log-level", "loud"}, "--log-level must be"},
      {{"--headless=yes"}, "takes no value"},
      {{"--content"}, "needs a value"},
      {{"--content", "/nonexistent/corvanth-content"}, "corvanth: --content: no such folder: /nonexistent/corvanth-content"},
      {{"--content", file}, "corvanth: --content: not a folder: " + file},
      {{"--headless", "--frames", "1", "--data-dir", file}, "corvanth: --data-dir: not a folder: " + file},
      {{"--headless", "--screenshot", "shot.png"}, "--screenshot needs a window"},
      {{"--headless", "--frames", "2", "--screenshot", "shot.png"}, "--screenshot needs a window"},
      {{"--headless", "--strict"}, "--strict needs --script"},
      {{"--window", "800"}, "--window must be"},
      {{"--window", "0x600"}, "--window must be"},
      {{"--window", "800x-600"}, "--window must be"},
      {{"--window", "800x600x2"}, "--window must be"},
      {{"--window", "99999x600"}, "--window must be"},
      {{"--lang", "../strings"}, "--lang must be"},
      {{"--lang="}, "needs a non-empty value"},
  };
  for (const Case& c : cases) {
    std::string shown;
    // The joined arguments label a failure, since the expectations below are the same lines for
    // every case.
    for (const auto& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    const Result r = run(c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(line_count(r.err), 1u) << r.err;
    // rfind with position 0 can match only at the start, so this tests the prefix without
    // searching the rest of the line.
    EXPECT_EQ(r.err.rfind("corvanth: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

TEST_F(CliTest, HelpListsEveryOption) {
  const Result r = run({"--help"});
  EXPECT_EQ(r.code, 0);
  // An option added to the help needs an entry here to be covered; the texts include the value
  // names, so renaming DIR or N in the help fails the test too.
  for (const char* opt : {"--headless", "--content DIR", "--data-dir DIR", "--platform desktop|web|android", "--seed N",
                          "--log-level debug|warning|error", "--script FILE", "--frames N", "--screenshot FILE",
                          "--window WxH", "--lang LANG", "--check", "--strict", "--new DIR", "--help", "--version"})
    EXPECT_NE(r.out.find(opt), std::string::npos) << opt;
}

TEST_F(CliTest, VersionPrintsTheVersion) {
  const Result r = run({"--version"});
  EXPECT_EQ(r.code, 0);
  // The whole output is compared, so any extra line would break callers that read the version from
  // stdout.
  EXPECT_EQ(r.out, "corvanth " CORV_VERSION "\n");
}

TEST_F(CliTest, BadScriptIsAScriptErrorWithFileAndLine) {
  const std::string script = write("bad.script", "tap Door\n\nopen Door\nwait x\n");
  const Result r = run({"--headless", "--content", kFixture, "--script", script});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find(script + ":3: unknown command \"open\""), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(script + ":4: wait needs"), std::string::npos) << r.err;
  const Result missing = run({"--headless", "--content", kFixture, "--script", (dir / "none.script").string()});
  EXPECT_EQ(missing.code, 2);
  EXPECT_NE(missing.err.find("cannot read the script"), std::string::npos) << missing.err;
  // Opening a folder as a file can succeed on some systems and then read nothing, which would look
  // like an empty script.
  const Result folder = run({"--headless", "--content", kFixture, "--script", dir.string()});
  EXPECT_EQ(folder.code, 2) << "a folder is not an empty script that passes";
  EXPECT_NE(folder.err.find("cannot read the script"), std::string::npos) << folder.err;
}

#ifndef CORV_HAVE_SDL
// Compiled only without SDL, because a build with a backend would try to open a window here. The
// exit code is 1, not 2: the options are valid but cannot be carried out by this build.
TEST_F(CliTest, WithoutADesktopBackendTheWindowedRunSaysSo) {
  const Result r = run({"--content", kFixture, "--frames", "1"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "corvanth: this build has no desktop backend\n");
}
#endif

TEST_F(CliTest, PassingScriptExitsZeroAndDumpsState) {
  const Result r =
      run({"--headless", "--log-level", "debug", "--content", kFixture, "--script", kFixture + "/pass.script"});
  // A failed run may print no JSON, so the test stops here rather than letting the parse below
  // throw and hide the stderr text.
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("[debug] tap Door hit Door\n"), std::string::npos) << r.err;
  // The dump must be the only thing on stdout and take one line, so that the whole output can be
  // parsed as it is.
  ASSERT_EQ(line_count(r.out), 1u) << r.out;
  const Json state = Json::parse(r.out);
  // The frame count is the sum of what pass.script plays, so changing a wait or a step in that
  // script changes this number.
  EXPECT_EQ(state["frame"], 56);
  EXPECT_EQ(state["tree"]["name"], "Canvas");
  std::vector<std::string> names;
  for (const auto& c : state["tree"]["children"]) names.push_back(c["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"Backdrop", "Door", "Drawer", "Chest", "Lid", "Shelf", "Panel"}));
  // The indexes follow the name list checked above: 6 is Panel and 1 is Door.
  EXPECT_EQ(state["tree"]["children"][6]["active"], false);
  EXPECT_EQ(state["tree"]["children"][1]["position"], Json::parse("[200, 0, 0]"));
}

// The script exits with 0 only if its "expect log" finds the debug line, while stderr must not
// show it; together they prove that the level filters the output and not what scripts can see.
TEST_F(CliTest, LogLevelHidesLinesButExpectLogStillSeesThem) {
  const std::string script = write("quiet.script", "tap Door\nexpect log tap Door hit Door\n");
  for (const char* level : {"error", ""}) {
    // An empty string stands for leaving the option out; its first character is the terminating
    // zero, which tests as false.
    SCOPED_TRACE(*level ? level : "the default, warning");
    std::vector<std::string> args = {"--headless", "--content", kFixture, "--script", script};
    if (*level) args.insert(args.end(), {"--log-level", level});
    const Result r = run(args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err.find("[debug]"), std::string::npos) << r.err;
  }
}

// A failed expectation exits with 1, which sets it apart from an unreadable script, which exits
// with 2.
TEST_F(CliTest, FailingScriptPrintsFileLineAndExitsOne) {
  const std::string script = kFixture + "/fail.script";
  const Result r = run({"--headless", "--content", kFixture, "--script", script});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find(script + ":2: expected \"Door\" inactive but found it active\n"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("hit Door\n[debug] tap Door hit Door"), std::string::npos) << "stops at the failure";
}

// The script would write a dump to stdout if it ran, so an empty stdout shows that the options are
// refused first.
TEST_F(CliTest, ScreenshotWithHeadlessIsRefusedBeforeAnythingRuns) {
  const std::string script = (dir / "s.txt").string();
  std::ofstream(script) << "dump-state\n";
  const Result r = run({"--headless", "--content", kFixture, "--script", script, "--screenshot", (dir / "s.png").string()});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("corvanth: --screenshot needs a window"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty()) << "the script did not run: " << r.out;
  EXPECT_FALSE(fs::exists(dir / "s.png"));
}

TEST_F(CliTest, HeadlessRunRemovesItsTemporaryDataFolderButKeepsAGivenOne) {
  const fs::path tmp = dir / "tmp";
  fs::create_directories(tmp);
  // TMPDIR points to a folder of the test's own, so anything the run leaves behind is seen there,
  // and other programs' temporary files cannot disturb the check.
  const Result r = run({"--headless", "--content", kFixture, "--frames", "3"}, "TMPDIR=" + shell_quote(tmp.string()));
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(fs::is_empty(tmp));
  const fs::path data = dir / "data";
  // The folder does not exist yet, so finding it afterwards shows both that the run made it and
  // that it was not removed at exit.
  const Result given = run({"--headless", "--content", kFixture, "--frames", "1", "--data-dir", data.string()});
  EXPECT_EQ(given.code, 0) << given.err;
  EXPECT_TRUE(fs::is_directory(data));
  // A folder that cannot be made (under a file) is a failure, not a bad value (see the table of those).
  const std::string under_file = write("plain-file", "x") + "/data";
  const Result bad = run({"--headless", "--content", kFixture, "--frames", "1", "--data-dir", under_file});
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.err.find("corvanth: --data-dir: cannot use " + under_file + " as a folder"), std::string::npos)
      << bad.err;
  const fs::path missing = dir / "missing";
  // Nothing creates this folder, so the temporary data folder has no parent and the run must fail
  // instead of playing without a place for saves.
  const Result no_temp = run({"--headless", "--content", kFixture, "--frames", "1"}, "TMPDIR=" + shell_quote(missing.string()));
  EXPECT_EQ(no_temp.code, 1);
  EXPECT_NE(no_temp.err.find("corvanth: cannot create a temporary data folder in " + missing.string()), std::string::npos)
      << no_temp.err;
}

TEST_F(CliTest, CheckValidatesTheContent) {
  const Result ok = run({"--check", "--content", kFixture});
  EXPECT_EQ(ok.code, 0) << ok.out << ok.err;
  const fs::path broken = dir / "broken";
  fs::create_directories(broken);
  // The message below expects 2:38, the opening brace of the component on the second line of this
  // text. The indentation inside the raw string counts, so moving the text changes the column.
  std::ofstream(broken / "scene.json") << R"({"root": {"name": "Canvas", "children": [
      {"name": "Box", "components": [{"type": "NoSuchComponent"}]}]}})";
  const Result bad = run({"--check", "--content", broken.string()});
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.out.find("scene.json:2:38: Box: NoSuchComponent: unknown component class \"NoSuchComponent\"\n"),
            std::string::npos)
      << bad.out;
}

}  // namespace
}  // namespace corv

namespace corv {
namespace {

// Two runs share one data folder: the first creates the save, the second must load it. The order
// matters, and the second script is meant to fail, so that its message can show the expected and
// the found value.
TEST_F(CliTest, GameStateScriptOnTheSceneRootFixture) {
  const std::string content = CORV_TEST_DATA "/game_root";
  const std::string data = (dir / "data").string();
  Result ok = run({"--headless", "--content", content, "--data-dir", data, "--script", content + "/start.script"});
  EXPECT_EQ(ok.code, 0) << ok.err;
  const Json state = Json::parse(ok.out);
  EXPECT_EQ(state["inv_arr"], Json::array({0, 0, 0, 0}));
  EXPECT_EQ(state["code_arr"].size(), 105u);
  EXPECT_TRUE(fs::exists(dir / "data" / "Corvanth.txt"));

  // The debug level is needed for the "load game" line checked at the end.
  Result again = run({"--headless", "--log-level", "debug", "--content", content, "--data-dir", data, "--script",
                      content + "/wrong_state.script"});
  EXPECT_EQ(again.code, 1);
  EXPECT_NE(again.err.find("wrong_state.script:2: expected inv_arr to be 0,0,0,0,5 but found [0,0,0,0]"), std::string::npos)
      << again.err;
  EXPECT_NE(again.err.find("load game"), std::string::npos) << "the second run loads the first run's save";
}

}  // namespace
}  // namespace corv

namespace corv {
namespace {

// A lone Global component makes the content a game that needs a Title object, which this scene
// lacks. The run and --check must both reject it, the run before any frame is played. Position 1:2
// is the "root" key, just after the first brace.
TEST_F(CliTest, AGameThatFailsItsSceneContractIsNotPlayed) {
  const fs::path content = dir / "no_contract";
  fs::create_directories(content);
  std::ofstream(content / "scene.json") << R"({"root": {"name": "Canvas",
    "components": [{"type": "Global"}]}})";
  const Result r = run({"--headless", "--content", content.string(), "--frames", "1"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("scene.json:1:2: Canvas: -: missing object \"Title\""), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("corvanth: cannot play " + content.string() + ": "), std::string::npos) << r.err;
  const Result check = run({"--check", "--content", content.string()});
  EXPECT_EQ(check.code, 1) << "the same problems as --check";
}

TEST_F(CliTest, CheckFindsSoundNamesTheTableDoesNotHave) {
  const fs::path content = dir / "sounds";
  fs::create_directories(content);
  // Four bytes are enough here: the clip only needs a file to refer to, as no sound is played by
  // --check.
  std::ofstream(content / "click.wav") << "RIFF";
  // The positions expected below are counted in this text: 5:7 is the second binding's brace after
  // six spaces, and 2:63 is the "sounds" key. The table has Clk_snd only, so the first binding is
  // correct, the second is one letter off and gets a suggestion, and the missing Bg_snd is
  // reported as well.
  std::ofstream(content / "scene.json") << R"({"root": {"name": "Canvas", "components": [{"type": "Global"}], "children": [
    {"name": "Audio", "components": [{"type": "AudioManager", "sounds": [{"name": "Clk_snd", "clip": "click.wav"}]}]},
    {"name": "Btn", "components": [{"type": "BoxCollider"}, {"type": "Button", "bindings": [
      {"target": "Audio", "handler": "Play_Sound", "argument": "Clk_snd"},
      {"target": "Audio", "handler": "Play_Sound", "argument": "Clk_snx"}]}]}]}})";
  const Result r = run({"--check", "--content", content.string()});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("scene.json:5:7: Btn: Button.bindings[1]: no sound \"Clk_snx\" in the sound table (did you mean "
                       "Clk_snd?)\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("scene.json:2:63: Audio: AudioManager.sounds: no entry for the sound \"Bg_snd\"\n"),
            std::string::npos)
      << r.out;
  // The binding with the correct name must not be reported along with the wrong one.
  EXPECT_EQ(r.out.find("bindings[0]"), std::string::npos) << r.out;
}

TEST_F(CliTest, ScriptsSeeTheSoundsPlayedAndTheSavesWritten) {
  const std::string content = CORV_TEST_DATA "/rooms_title";
  const std::string script =
      write("sounds.script", "frames 2\ntap Title/Play_Page/Play\ntap Title/inst/Start\ndump-state\n");
  const Result r = run({"--headless", "--content", content, "--data-dir", (dir / "data").string(), "--script", script});
  ASSERT_EQ(r.code, 0) << r.err;
  const Json state = Json::parse(r.out);
  ASSERT_TRUE(state["sounds"].is_array()) << r.out;
  // Stays null if no entry is named Bg_snd, and the comparison below then fails and prints the
  // list.
  Json music;
  for (const auto& s : state["sounds"])
    if (s["name"] == "Bg_snd") music = s;
  EXPECT_EQ(music, Json::parse(R"({"name": "Bg_snd", "volume": 1.0, "pitch": 1.0, "loop": true})")) << state["sounds"];
  // Must stop the test when the list is empty, because back() needs at least one element.
  ASSERT_FALSE(state["saves"].empty()) << "a new game saves";
  EXPECT_EQ(state["saves"].back()["file"], "Corvanth.txt");
  EXPECT_GT(state["saves"].back()["bytes"].get<int>(), 0);
  EXPECT_EQ(state["urls_opened"], Json::array());
}

}  // namespace
}  // namespace corv

namespace corv {
namespace {

// The game's state without the clock and the log, which a replay need not match.
Json game_state(const std::string& out) {
  // Removes the final newline, so that the search below finds the one before the last dump:
  // "A\nB\n" becomes "A\nB" and gives "B". With a single dump rfind returns npos, and adding 1
  // wraps to 0, which keeps the whole text. The output must not be empty; the caller checks the
  // exit code first.
  std::string last = out.substr(0, out.size() - 1);
  last = last.substr(last.rfind('\n') + 1);  // the last dump
  Json state = Json::parse(last);
  for (const char* key : {"frame", "time", "log_count"}) state.erase(key);
  return state;
}

// Played with the pointer, and with the keys only (--keys): the recording is of what the player
// pressed, and replays to the same state.
TEST_F(CliTest, ARecordedPlayReplaysToTheSameState) {
  const std::string content = CORV_TEST_DATA "/items_game";
  std::ifstream in(content + "/play_1.script");
  std::stringstream play;
  // The dump is added at the end so that the state compared is the one after the last step of the
  // play.
  play << in.rdbuf() << "dump-state\n";
  const std::string script = write("play.script", play.str());
  for (const bool keys : {false, true}) {
    SCOPED_TRACE(keys ? "with the keys" : "with the pointer");
    const std::string run_name = keys ? "keys" : "pointer";
    const std::string recording = (dir / (run_name + ".script")).string();
    // The recorded run and its replay get data folders of their own, ending in 1 and 2. With a
    // shared one the replay could start from the first run's save instead of a new game.
    std::vector<std::string> args = {"--headless", "--content", content, "--data-dir", (dir / (run_name + "1")).string(),
                                     "--script", script, "--record", recording};
    if (keys) args.push_back("--keys");
    const Result first = run(args);
    ASSERT_EQ(first.code, 0) << first.err;

    std::ifstream rec_in(recording);
    std::stringstream recorded;
    recorded << rec_in.rdbuf();
    if (keys) {
      // The newline before each command ties the match to the start of a line, so the text inside
      // another command does not count.
      EXPECT_NE(recorded.str().find("\nkey tab\n"), std::string::npos) << recorded.str();
      EXPECT_NE(recorded.str().find("\nkey enter\n"), std::string::npos) << recorded.str();
      // With --keys the taps of the script must be recorded as the keys pressed for them; a tap
      // left in the recording would mean the replay still uses the pointer.
      EXPECT_EQ(recorded.str().find("\ntap "), std::string::npos) << recorded.str();
    } else {
      EXPECT_NE(recorded.str().find("\ntap Bg1/obj4\n"), std::string::npos) << recorded.str();
      EXPECT_NE(recorded.str().find("\ndrag inventory/Boxes/box7/7 Bg1/board7\n"), std::string::npos) << recorded.str();
    }
    // game_state reads the last dump, so this one decides the comparison whatever the recording
    // printed earlier.
    const std::string replay = write(run_name + "_replay.script", recorded.str() + "dump-state\n");
    // The replay runs without --keys in both modes, because the recording already holds the key
    // presses themselves.
    const Result second =
        run({"--headless", "--content", content, "--data-dir", (dir / (run_name + "2")).string(), "--script", replay});
    ASSERT_EQ(second.code, 0) << second.err << recorded.str();
    EXPECT_EQ(game_state(second.out), game_state(first.out)) << recorded.str();
  }
}

}  // namespace
}  // namespace corv
