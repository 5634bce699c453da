#pragma once
// Test scripts for the driver: one command a line, blank lines and lines starting with `#` ignored.
//
//   tap PATH              press and release at the centre of the node's collider
//   press PATH            press there (one frame)
//   release PATH          release there (one frame)
//   tap-at X Y            press and release at a point of the reference canvas (origin centre, y up)
//   drag PATH PATH        press on the first, move in 10 frames, release on the second
//   wait SECONDS          run frames of 1/60 s until at least that much game time has passed
//   frames N              run N frames
//   key back              press the Back key (one frame)
//   key f3                press the developer overlay's key (one frame; the desktop window draws it)
//   key NAME              press a focus key for one frame: tab, shift+tab, left, right, up, down, enter
//                         (the tap it starts ends in the next frame, a drag 11 frames later)
//   reload                reload the content folder in place, as F5 does in the window
//   dialog LABEL          press the button with that label on the open dialog (two frames)
//   ads WORDS...          control the stand-in ads (watch, close and app run two frames)
//   expect active PATH    the node exists and is active in the hierarchy
//   expect inactive PATH  the node exists and is not
//   expect log TEXT       a logged line (any level) since the start contains TEXT
//   expect log TEXT ×N    exactly N logged lines contain TEXT
//   expect no log TEXT    no logged line contains TEXT
//   expect state NAME VALUE   a registered state field matches VALUE
//   dump-state            print the state as one line of JSON on standard output
//   screenshot FILE       save what the last frame drew as a PNG (where the backend draws)
//   strict                from here on, any error line logged fails the script
//
// Paths are "/"-separated names from the scene root. A name with spaces can be written in double
// quotes (Popup/"Scroll View"/Content; \" and \\ inside). On lines of words, an unquoted word starting
// with `#` begins a comment; TEXT, VALUE and LABEL are the rest of the line (trimmed; unquoted when it is
// one quoted string). A state NAME is a registered field, an element of one (`code_arr[7]`), or a node's
// property (`Title/version.text`: active, text, sprite, scale, position, and a Property's val, pro, pos,
// row, col, have_box, id).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/services/input.h"

namespace corv {

enum class CommandKind {
  tap, press, release, tap_at, drag, wait, frames, key, dialog, ads, reload,
  expect_active, expect_inactive, expect_log, expect_no_log, expect_state, dump_state, screenshot, strict,
};

struct ScriptCommand {
  CommandKind kind = CommandKind::frames;
  int line = 0;
  std::string path, path2;   // tap / press / release / drag / expect active|inactive
  Vec2 point;                // tap-at
  std::uint64_t frames = 0;  // frames, wait (converted)
  std::string text;          // expect log: the fragment; expect state: the field name; dialog: the label;
                             // screenshot: the file; key: its name
  std::int64_t count = -1;   // expect log TEXT ×N: N; -1: at least one
  std::string value;         // expect state: the expected value
  std::vector<std::string> words;  // ads: the words after "ads"
};

struct ScriptError {
  std::string file;
  int line = 0;
  std::string message;
  std::string format() const { return file + ":" + std::to_string(line) + ": " + message; }
};

struct Script {
  std::string file;
  std::vector<ScriptCommand> commands;
};

struct ParsedScript {
  Script script;
  std::vector<ScriptError> errors;  // every bad line; the script must not run when there are any
  bool ok() const { return errors.empty(); }
};

// The most frames one command may run (about 4.6 hours of game time).
inline constexpr std::uint64_t kMaxScriptFrames = 1'000'000;

// The longest line a script may have; a longer one is an error quoting its start.
inline constexpr std::size_t kMaxScriptLineBytes = 4096;

enum class LineResult { command, blank, error };

// Parses one line (without its newline). On error, `error` says what is wrong.
LineResult parse_script_line(std::string_view line, ScriptCommand& out, std::string& error);

ParsedScript parse_script(std::string_view text, const std::string& file);

// Reads and parses a file; a file that cannot be read is one error at line 0.
ParsedScript load_script(const std::string& path);

// The focus keys by their script names (tab, shift+tab, left, right, up, down, enter): false for
// another name.
bool focus_key_named(std::string_view name, FocusKeys& out);
// The script names of the keys pressed, in the order above.
std::vector<std::string> focus_key_names(const FocusKeys& keys);

}  // namespace corv
