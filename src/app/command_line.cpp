/*
 * Turns the program's argument words into a CommandLine, or into one line of error text. A single
 * pass from left to right splits each word into flag and optional value; text values go straight
 * into the result, while numbers and named choices pass through small parsers first. The two
 * lambdas inside the loop share its index, so fetching a value may consume the next word. Rules
 * that involve several flags are checked after the loop, when the order in which the flags were
 * given no longer matters. The help text at the end is kept by hand beside the parser.
 */
#include "app/command_line.h"

#include <charconv>
#include <limits>

#include "platform/content/string_table.h"

namespace corv {

namespace {

// "WxH" with both from 1 to 16384.
bool parse_window_size(const std::string& text, int& w, int& h) {
  // Splits at the first 'x', so "1280x720" gives "1280" and "720". A second 'x' as in "1x2x3"
  // lands in the height and fails there, because the number must use up its whole part.
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  unsigned a = 0, b = 0;
  // With 'x' as the last character, substr starts exactly at the end, which is allowed and gives
  // an empty height rather than an exception.
  const std::string ws = text.substr(0, x), hs = text.substr(x + 1);
  if (ws.empty() || hs.empty() || ws[0] == '+' || hs[0] == '+' || ws[0] == '-' || hs[0] == '-') return false;
  auto [p1, e1] = std::from_chars(ws.data(), ws.data() + ws.size(), a);
  auto [p2, e2] = std::from_chars(hs.data(), hs.data() + hs.size(), b);
  // from_chars stops quietly at the first character that is no digit, so the end pointers are
  // compared too: "1280x720p" reads 720 but leaves the "p" and is refused.
  if (e1 != std::errc() || e2 != std::errc() || p1 != ws.data() + ws.size() || p2 != hs.data() + hs.size()) return false;
  // Zero is refused here because a 0 in CommandLine stands for the default size. The caller's w
  // and h are written only after this check, so a bad size leaves them as they were.
  if (a < 1 || b < 1 || a > 16384 || b > 16384) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

// Reads a whole decimal number that must fill the text. The range comes from T: for a 32-bit seed
// 4294967295 passes, while 4294967296 makes from_chars report out of range. With trailing
// characters, as in "7x", `out` may already hold 7 although the result is false, so callers must
// not use it then.
template <class T>
bool parse_unsigned(const std::string& text, T& out) {
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end;
}

}  // namespace

// Starts from a fresh CommandLine, so nothing is carried over from an earlier call. After false,
// `out` holds whatever was parsed before the error and only `error` is meaningful. A flag with a
// value that is given twice keeps the last one.
bool parse_command_line(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
  out = CommandLine{};
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i];
    // Kept optional to tell "--seed=" (an empty value) from "--seed" (no value yet, look at the
    // next word).
    std::optional<std::string> inline_value;
    // Only words with two dashes are split, so "-h=1" stays whole and ends as an unknown option.
    // The first '=' counts: "--content=a=b" has the value "a=b".
    if (flag.starts_with("--"))
      if (const auto eq = flag.find('='); eq != std::string::npos) {
        // The value has to be copied out before the next line cuts it off the flag.
        inline_value = flag.substr(eq + 1);
        flag = flag.substr(0, eq);
      }
    // Refuses "--check=1" and also "--check=", since the optional is set even when its text is
    // empty.
    auto no_value = [&] {
      if (!inline_value) return true;
      error = flag + " takes no value";
      return false;
    };
    // The flag's value: after '=' or the next word.
    auto value = [&](std::string& v) {
      if (inline_value) {
        v = *inline_value;
      } else if (i + 1 < args.size()) {
        // Moving the loop's own index keeps the value from being read as a flag in the next round.
        // The next word is taken whatever it looks like, even with leading dashes.
        v = args[++i];
      } else {
        error = flag + " needs a value";
        return false;
      }
      // An empty string in CommandLine means "not given", so an empty value must not get through.
      if (v.empty()) {
        error = flag + " needs a non-empty value";
        return false;
      }
      return true;
    };
    std::string v;
    if (flag == "--headless") {
      if (!no_value()) return false;
      out.headless = true;
    } else if (flag == "--check") {
      if (!no_value()) return false;
      out.check = true;
    } else if (flag == "--solve") {
      if (!no_value()) return false;
      out.solve = true;
    } else if (flag == "--strict") {
      if (!no_value()) return false;
      out.strict = true;
    } else if (flag == "--keys") {
      if (!no_value()) return false;
      out.keys = true;
    } else if (flag == "--help" || flag == "-h") {
      if (!no_value()) return false;
      out.help = true;
    } else if (flag == "--version") {
      if (!no_value()) return false;
      out.version = true;
    } else if (flag == "--content") {
      if (!value(out.content_dir)) return false;
    } else if (flag == "--data-dir") {
      if (!value(out.data_dir)) return false;
      out.data_dir_given = true;
    } else if (flag == "--script") {
      if (!value(out.script)) return false;
    } else if (flag == "--screenshot") {
      if (!value(out.screenshot)) return false;
    } else if (flag == "--lang") {
      if (!value(out.language)) return false;
      // Only whether the normalised form is empty matters here; the result itself is not stored.
      if (StringTable::normalise(out.language).empty()) {
        error = "--lang must be a language such as en, de or pt-BR, not \"" + out.language + "\"";
        return false;
      }
    } else if (flag == "--new") {
      if (!value(out.new_game)) return false;
    } else if (flag == "--record") {
      if (!value(out.record)) return false;
    } else if (flag == "--window") {
      // Goes through the local `v` because the text needs parsing and the error message quotes it.
      if (!value(v)) return false;
      if (!parse_window_size(v, out.window_width, out.window_height)) {
        error = "--window must be WIDTHxHEIGHT from 1x1 to 16384x16384, not \"" + v + "\"";
        return false;
      }
    } else if (flag == "--platform") {
      if (!value(v)) return false;
      if (!parse_platform(v, out.platform)) {
        error = "--platform must be desktop, web or android, not \"" + v + "\"";
        return false;
      }
    } else if (flag == "--log-level") {
      if (!value(v)) return false;
      if (!parse_log_level(v, out.log_level)) {
        error = "--log-level must be debug, warning or error, not \"" + v + "\"";
        return false;
      }
    } else if (flag == "--seed") {
      if (!value(v)) return false;
      if (!parse_unsigned(v, out.seed)) {
        error = "--seed must be a whole number from 0 to " + std::to_string(std::numeric_limits<std::uint32_t>::max()) +
                ", not \"" + v + "\"";
        return false;
      }
      out.seed_given = true;
    } else if (flag == "--frames") {
      if (!value(v)) return false;
      // Parsed into a plain number first, then stored in the optional. "--frames 0" therefore
      // counts as given, unlike a missing flag.
      std::uint64_t n = 0;
      if (!parse_unsigned(v, n)) {
        error = "--frames must be a whole number >= 0, not \"" + v + "\"";
        return false;
      }
      out.frames = n;
    } else {
      // Quotes the word as typed, args[i], not the shortened flag: "--foo=3" is shown whole. The
      // inner parentheses build a std::string first, as two plain literals cannot be added.
      error = (flag.starts_with("-") ? "unknown option " : "unexpected argument ") + ("\"" + args[i] + "\"");
      return false;
    }
  }
  if (!out.new_game.empty() && args.size() > (args[0].find('=') == std::string::npos ? 2u : 1u)) {
    error = "--new DIR takes no other options";
    return false;
  }
  if (!out.screenshot.empty() && out.headless) {
    error = "--screenshot needs a window: the headless build draws no pictures";
    return false;
  }
  if (out.strict && out.script.empty()) {
    error = "--strict needs --script FILE";
    return false;
  }
  if (out.keys && out.script.empty()) {
    error = "--keys needs --script FILE";
    return false;
  }
  // Tests whether the optional is set, not its number, so "--frames 0" satisfies this rule.
  if (!out.screenshot.empty() && out.script.empty() && !out.frames) {
    error = "--screenshot needs --frames N or --script FILE to say when to take it";
    return false;
  }
  return true;
}

// Everything between the raw string's delimiters is printed as it stands, line breaks and
// indentation included. The defaults named in it are plain text, so a changed default in
// CommandLine needs a change here as well.
std::string usage_text() {
  return R"(usage: corvanth [options]

Plays Corvanth. Without --headless it opens a window.

options:
  --headless                  no window: a virtual clock at 1/60 s steps, recorded sound, canned web
                              replies, a temporary data folder unless --data-dir is given
  --content DIR               the content folder (default: the built-in game)
  --data-dir DIR              where progress is saved (default: $XDG_DATA_HOME/corvanth)
  --platform desktop|web|android
                              the platform the game behaves as (default: desktop)
  --window WxH                the window's size (default: 1280x720); the game keeps its 16:9
                              canvas and fills the rest with bars
  --lang LANG                 the language of the texts, from the content's strings/LANG.json
                              (default: the system's language, LC_ALL, LC_MESSAGES or LANG, in a
                              window; English headless; English where the content has no table)
  --seed N                    seed of the game's random numbers (default: 0)
  --log-level debug|warning|error
                              the least level printed to standard error (default: warning;
                              scripts' `expect log` sees every level)
  --script FILE               play a script of taps, waits and expectations, then exit
                              (0 passed, 1 an expectation failed, 2 a bad script)
  --frames N                  run N frames (after the script, if any), then exit
                              (headless without --script or --frames runs one frame)
  --screenshot FILE           after the script or the frames, save the last picture as PNG (not with
                              --headless)
  --record FILE               write the taps, drags, keys and waits of this run to FILE as a
                              script (by the path of the node under the pointer)
  --strict                    with --script: any error line logged fails the script
  --keys                      with --script: play its taps and drags with the keys only (Tab and
                              Shift+Tab through the focus order, Enter; an item is chosen, then
                              its target)
  --check                     validate the content (and the texts of every language) and exit
                              (0 valid, 1 problems found)
  --solve                     write a walkthrough script of the game, from the title page to the
                              completion page, on standard output and exit (1: none could be written)
  --new DIR                   write a small game (one room, one item, one lock) into DIR, a new or
                              empty folder, to copy from; then exit
  --help                      show this text
  --version                   show the version

Bad options or values exit with code 2.
)";
}

}  // namespace corv
