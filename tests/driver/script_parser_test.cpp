// The driver's script language: which lines parse to what, and which are refused with what message.
#include <gtest/gtest.h>

#include <fstream>
#include <tuple>

#include "binary_run.h"
#include "driver/script.h"

namespace corv {
namespace {

// Feeds the script parser lines and whole texts and compares what comes back. Single lines go
// through parse_script_line, which fills a command or an error string and answers command, blank
// or error. Whole texts go through parse_script or load_script, whose result carries the commands
// and the errors side by side, each with its line number. The tables hold one input per row, and
// this struct is a row for a line that must parse.
struct GoodLine {
  const char* line;
  CommandKind kind;
  // The defaults are expectations too: a row that leaves a field out demands that the parser leave
  // it empty or zero, as "reload" does for all of them.
  const char* path = "";
  const char* path2 = "";
  // A wait is stored in frames, 60 to the second and rounded up: 0.5 gives 30, while 0.01 gives
  // 0.6 and so 1.
  std::uint64_t frames = 0;
  // Shared by several commands: the key's name, the dialog label, the log text, the screenshot
  // file, and for "expect state" the name whose value goes in the next field.
  const char* text = "";
  const char* value = "";
  Vec2 point{};
};

TEST(ScriptParser, GoodLines) {
  // Rows are positional, so one that sets a later field must spell out the earlier ones.
  // Neighbouring rows mark the borders: "#" starts a comment after a path but belongs to a log
  // text, and quotes are stripped from a log text when they enclose it, not when a lone one stands
  // inside.
  const GoodLine cases[] = {
      {"tap Room/Door", CommandKind::tap, "Room/Door"},
      {"  tap   /Room/Door/  ", CommandKind::tap, "Room/Door"},
      {"tap \"Main Room/Old Door\"", CommandKind::tap, "Main Room/Old Door"},
      {"tap Door # the wooden one", CommandKind::tap, "Door"},
      {"press a/b", CommandKind::press, "a/b"},
      {"release a/b\r", CommandKind::release, "a/b"},
      {"tap-at -12.5 300", CommandKind::tap_at, "", "", 0, "", "", {-12.5f, 300}},
      {"drag Cards/c1 Slots/s2", CommandKind::drag, "Cards/c1", "Slots/s2"},
      {"wait 0.5", CommandKind::wait, "", "", 30},
      {"wait 1", CommandKind::wait, "", "", 60},
      {"wait 0.01", CommandKind::wait, "", "", 1},  // at least the time asked for
      {"wait 0", CommandKind::wait, "", "", 0},
      {"frames 7", CommandKind::frames, "", "", 7},
      {"key back", CommandKind::key, "", "", 0, "back"},
      {"key f3", CommandKind::key, "", "", 0, "f3"},
      {"reload", CommandKind::reload},
      {"expect active Menu/Play", CommandKind::expect_active, "Menu/Play"},
      {"expect inactive Popup", CommandKind::expect_inactive, "Popup"},
      {"expect log door opened", CommandKind::expect_log, "", "", 0, "door opened"},
      {"expect log   score: 3 # not a comment  ", CommandKind::expect_log, "", "", 0, "score: 3 # not a comment"},
      {"expect log \"  padded \"", CommandKind::expect_log, "", "", 0, "  padded "},
      {"expect log say \"hi", CommandKind::expect_log, "", "", 0, "say \"hi"},
      {"expect state keys 3", CommandKind::expect_state, "", "", 0, "keys", "3"},
      {"expect state room \"Hall 2\"", CommandKind::expect_state, "", "", 0, "room", "Hall 2"},
      {"expect state room \"\"", CommandKind::expect_state, "", "", 0, "room", ""},  // an empty text
      {"expect state inventory [\"key\", \"map\"]", CommandKind::expect_state, "", "", 0, "inventory",
       "[\"key\", \"map\"]"},
      {"dump-state", CommandKind::dump_state},
      {"dialog Not now", CommandKind::dialog, "", "", 0, "Not now"},
      {"dialog \"Rate now\"  ", CommandKind::dialog, "", "", 0, "Rate now"},
      {"tap Game_Popup/\"Scroll View\"/Viewport", CommandKind::tap, "Game_Popup/Scroll View/Viewport"},
      {"tap \"Old\"Door", CommandKind::tap, "OldDoor"},
      {"expect state \"Main Room\"/Sign.text Exit", CommandKind::expect_state, "", "", 0, "Main Room/Sign.text",
       "Exit"},
      {"expect no log inventry obj remove problem", CommandKind::expect_no_log, "", "", 0,
       "inventry obj remove problem"},
      {"expect log no entry", CommandKind::expect_log, "", "", 0, "no entry"},
      {"screenshot shots/room1.png", CommandKind::screenshot, "", "", 0, "shots/room1.png"},
      {"strict", CommandKind::strict},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // A fresh command for each row, so that nothing left by the row before can satisfy a
    // comparison.
    ScriptCommand cmd;
    std::string error;
    // The fields mean nothing unless the line parsed, so a failure here leaves the test, and the
    // rows after it do not run.
    ASSERT_EQ(parse_script_line(c.line, cmd, error), LineResult::command) << error;
    EXPECT_EQ(cmd.kind, c.kind);
    EXPECT_EQ(cmd.path, c.path);
    EXPECT_EQ(cmd.path2, c.path2);
    EXPECT_EQ(cmd.frames, c.frames);
    EXPECT_EQ(cmd.text, c.text);
    EXPECT_EQ(cmd.value, c.value);
    EXPECT_EQ(cmd.point, c.point);
  }
}

TEST(ScriptParser, LogCounts) {
  // The digits stand in a literal of their own because a hex escape swallows all hex digits that
  // follow it. A count of -1 means that none was given, which keeps it apart from 0, a count that
  // can be asked for. A malformed count is no error: the whole remainder becomes the text.
  const std::tuple<const char*, const char*, std::int64_t> cases[] = {
      {"expect log saved \xC3\x97" "3", "saved", 3},
      {"expect log \"a  b\" \xC3\x97" "0", "a  b", 0},
      {"expect log saved", "saved", -1},
      {"expect log saved\xC3\x97" "3", "saved\xC3\x97" "3", -1},  // the count needs a space before it
      {"expect log saved \xC3\x97" "3x", "saved \xC3\x97" "3x", -1},
  };
  for (const auto& [line, text, count] : cases) {
    SCOPED_TRACE(line);
    ScriptCommand cmd;
    std::string error;
    ASSERT_EQ(parse_script_line(line, cmd, error), LineResult::command) << error;
    EXPECT_EQ(cmd.kind, CommandKind::expect_log);
    EXPECT_EQ(cmd.text, text);
    EXPECT_EQ(cmd.count, count);
  }
}

TEST(ScriptParser, BlankAndCommentLines) {
  for (const char* line : {"", "   ", "\t\r", "# a comment", "   # indented comment", "#tap x"}) {
    SCOPED_TRACE(line);
    ScriptCommand cmd;
    std::string error;
    // Blank is a result apart from error: a script may hold such lines, and they still count in
    // its line numbering.
    EXPECT_EQ(parse_script_line(line, cmd, error), LineResult::blank);
  }
}

TEST(ScriptParser, BadLinesSayWhatIsWrong) {
  // Messages are fragments of the full error. The tap-at rows separate two limits: 1e999 overflows
  // a double and is refused as a number, while 1e300 fits a double but not a float and is refused
  // for its range.
  const std::pair<const char*, const char*> cases[] = {
      {"jump Door", "unknown command \"jump\""},
      {"Tap Door", "unknown command \"Tap\""},
      {"tap", "tap takes 1 argument (PATH), got 0"},
      {"tap a b", "tap takes 1 argument (PATH), got 2"},
      {"tap a//b", "bad node path"},
      {"tap /", "bad node path"},
      {"tap \"a b", "unterminated quote"},
      {"tap a/\"b", "unterminated quote"},
      {"tap \"a\\nb\"", "bad escape"},
      {"tap-at 1", "tap-at takes 2 arguments (X Y), got 1"},
      {"tap-at 1 y", "tap-at needs two numbers"},
      {"tap-at nan 0", "tap-at needs two numbers"},
      {"tap-at 1e999 0", "tap-at needs two numbers"},
      {"tap-at 0 1e300", "tap-at needs two numbers in range"},
      {"drag a", "drag takes 2 arguments"},
      {"wait", "wait takes 1 argument"},
      {"wait -1", "wait needs a number of seconds >= 0"},
      {"wait soon", "wait needs a number of seconds >= 0"},
      {"wait 1e9", "longer than"},
      {"frames 1.5", "frames needs a whole number"},
      {"frames -2", "frames needs a whole number"},
      {"frames 99999999999", "more than"},
      {"key home", "unknown key \"home\""},
      {"key", "key takes 1 argument"},
      {"expect", "expect needs what to check"},
      {"expect visible a", "unknown expectation \"visible\""},
      {"expect active", "expect active takes 1 argument (PATH), got 0"},
      {"expect inactive a b", "expect inactive takes 1 argument (PATH), got 2"},
      {"expect log", "expect log needs the TEXT"},
      {"dialog  ", "dialog needs the LABEL"},
      {"expect log    ", "expect log needs the TEXT"},
      {"expect state keys", "expect state takes 2 arguments"},
      {"dump-state now", "dump-state takes 0 arguments"},
      {"expect no log", "expect no log needs the TEXT"},
      {"screenshot", "screenshot takes 1 argument (FILE)"},
      {"strict now", "strict takes 0 arguments"},
      {"\"tap\" a", "a command is a plain word"},
  };
  for (const auto& [line, message] : cases) {
    SCOPED_TRACE(line);
    ScriptCommand cmd;
    std::string error;
    ASSERT_EQ(parse_script_line(line, cmd, error), LineResult::error);
    // A search, not an equality, so the parser may say more than the row quotes; the full error is
    // printed when the fragment is absent.
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}

TEST(ScriptParser, ScriptKeepsLineNumbersAndReportsEveryBadLine) {
  // Seven lines, the last without a newline: 1 and 2 are blank, 4 and 6 are bad, and 3, 5 and 7
  // give commands. Parsing goes on after an error, so commands can be filled while ok() is false.
  const ParsedScript p = parse_script("# setup\n\ntap a\nbogus\nwait 1\nframes x\nexpect active a", "s.txt");
  EXPECT_FALSE(p.ok());
  ASSERT_EQ(p.errors.size(), 2u);
  EXPECT_EQ(p.errors[0].format(), "s.txt:4: unknown command \"bogus\"");
  EXPECT_EQ(p.errors[1].line, 6);
  ASSERT_EQ(p.script.commands.size(), 3u);
  EXPECT_EQ(p.script.commands[0].line, 3);
  EXPECT_EQ(p.script.commands[1].line, 5);
  EXPECT_EQ(p.script.commands[2].line, 7);
}

TEST(ScriptParser, ALineTooLongIsAnErrorQuotingItsStart) {
  // "expect log " is 11 bytes, so this line comes to exactly the limit and must still be accepted.
  const std::string longest = "expect log " + std::string(kMaxScriptLineBytes - 11, 'x');
  // The quote ends before a character that does not fit in its 80 bytes ("\xC3\xA9" at 80 and 81).
  const std::string start = "tap " + std::string(75, 'a');
  const std::string text = "tap a\n" + start + "\xC3\xA9" + std::string(300'000, 'b') + "\n" + longest + "\nframes 1";
  const testing::ScratchFolder dir("corv-script");
  const std::string path = (dir.path() / "long.script").string();
  // The unnamed stream closes at the end of this statement, so the bytes are on file before
  // load_script reads them. Binary mode keeps the newlines as they are.
  std::ofstream(path, std::ios::binary) << text;
  // The file is read in pieces that the long line spans.
  for (const ParsedScript& p : {parse_script(text, "long.script"), load_script(path)}) {
    SCOPED_TRACE(p.script.file);
    // One error for the whole long line, however many pieces it was read in.
    ASSERT_EQ(p.errors.size(), 1u);
    EXPECT_EQ(p.errors[0].format(), p.script.file + ":2: line longer than 4096 bytes: \"" + start + "...\"");
    ASSERT_EQ(p.script.commands.size(), 3u) << "the lines after it are read";
    EXPECT_EQ(p.script.commands[1].text.size(), kMaxScriptLineBytes - 11) << "a line of the limit is whole";
    EXPECT_EQ(p.script.commands[2].line, 4);
  }
}

TEST(ScriptParser, MissingFileOrAFolderIsAnError) {
  // The folder is a case apart: on Linux it can be opened for reading and fails at the read
  // itself, so a successful open proves nothing.
  for (const char* path : {"/nonexistent/corvanth/script.txt", "/tmp"}) {
    SCOPED_TRACE(path);
    const ParsedScript p = load_script(path);
    ASSERT_EQ(p.errors.size(), 1u);
    EXPECT_NE(p.errors[0].format().find("cannot read the script"), std::string::npos);
  }
}

TEST(ScriptParser, ByteOrderMarkAndWindowsLineEndings) {
  const ParsedScript p = parse_script("\xEF\xBB\xBFtap \"Big Door\"  \r\nexpect log a b \r\n# note\r\nframes 2\r\n", "w.txt");
  // The message is evaluated on failure alone, so front() is not called on an empty error list.
  ASSERT_TRUE(p.ok()) << p.errors.front().format();
  ASSERT_EQ(p.script.commands.size(), 3u);
  EXPECT_EQ(p.script.commands[0].kind, CommandKind::tap);
  EXPECT_EQ(p.script.commands[0].path, "Big Door");
  // Both the blank and the carriage return at the line's end are trimmed, while the blank inside
  // the text stays.
  EXPECT_EQ(p.script.commands[1].text, "a b");
  EXPECT_EQ(p.script.commands[2].frames, 2u);
  EXPECT_EQ(p.script.commands[2].line, 4);
  // On a later line the same three bytes are part of the command word, so the line is refused.
  EXPECT_FALSE(parse_script("tap a\n\xEF\xBB\xBFtap b", "w.txt").ok()) << "only the first bytes of the file";
}

}  // namespace
}  // namespace corv
