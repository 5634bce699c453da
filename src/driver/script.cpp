/*
 * Parses driver scripts into commands and a list of errors with line numbers. load_script and
 * parse_script feed text to a ScriptBuilder, which gathers one line at a time and passes it to
 * parse_script_line. That function first handles the commands that need the raw rest of the line,
 * then splits other lines into words and branches on the first one. A bad line is recorded and
 * parsing goes on with the next. The key table at the end translates focus key names in both
 * directions.
 */
#include "driver/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

namespace corv {

namespace {

// Counting '\r' as a space lets files with CRLF line ends parse the same way. '\n' is not listed
// because ScriptBuilder cuts the lines there.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r'; }

struct Token {
  std::string text;
  std::size_t begin = 0;  // offset in the line
  bool quoted = false;
};

// Reads a quoted segment starting at line[i] == '"' into `out`; false (with `error`) when it is not closed
// or has a bad escape.
bool read_quoted(std::string_view line, std::size_t& i, std::string& out, std::string& error) {
  // Steps over the opening quote. On success `i` ends just past the closing quote, so the caller
  // can go on with the same word. On failure `out` may hold part of the text.
  ++i;
  while (i < line.size()) {
    const char c = line[i++];
    if (c == '"') return true;
    if (c == '\\') {
      // A backslash as the last character of the line is a bad escape too.
      if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
        error = "bad escape in quoted word (only \\\" and \\\\)";
        return false;
      }
      out += line[i++];
    } else {
      out += c;
    }
  }
  error = "unterminated quote";
  return false;
}

// Splits a line into words; a word may hold quoted parts (a/"b c"/d). False (with `error`) on an
// unterminated quote or a bad escape.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_space(line[i])) ++i;
    // Only the start of a word is tested: a#b is one word, and a quoted "#x" begins with the
    // quote, so neither starts a comment.
    if (i >= line.size() || line[i] == '#') break;  // a word starting with '#' comments out the rest
    Token t;
    t.begin = i;
    int parts = 0, quoted_parts = 0;
    while (i < line.size() && !is_space(line[i])) {
      ++parts;
      if (line[i] == '"') {
        ++quoted_parts;
        if (!read_quoted(line, i, t.text, error)) return false;
      } else {
        while (i < line.size() && !is_space(line[i]) && line[i] != '"') t.text += line[i++];
      }
    }
    // True only when the word is a single quoted segment. The word a/"b c"/d has three parts, one
    // of them quoted, so its text is a/b c/d and the flag stays false.
    t.quoted = parts == 1 && quoted_parts == 1;
    out.push_back(std::move(t));
  }
  return true;
}

// The next word from `i` (quoted parts allowed), or empty at the end of the line.
std::string next_word(std::string_view line, std::size_t& i, std::string& error) {
  while (i < line.size() && is_space(line[i])) ++i;
  // An empty result can mean the end of the line, an empty quoted word or a failure, so the caller
  // has to look at `error` as well. '#' has no special meaning here.
  std::string word;
  while (i < line.size() && !is_space(line[i])) {
    if (line[i] == '"') {
      if (!read_quoted(line, i, word, error)) return {};
    } else {
      word += line[i++];
    }
  }
  return word;
}

// Splits "TEXT ×N" into TEXT and N; false when the text has no count.
bool split_count(std::string& text, std::int64_t& count) {
  static constexpr std::string_view kTimes = "\xC3\x97";  // U+00D7 MULTIPLICATION SIGN
  // The last sign is the one that counts, so the text may contain others. A space must stand
  // before it: "size 3×4" has no count and is left unchanged.
  const std::size_t at = text.rfind(kTimes);
  if (at == std::string::npos || at == 0 || !is_space(text[at - 1])) return false;
  const std::string digits = text.substr(at + kTimes.size());
  std::uint64_t n = 0;
  // Nine digits at most keep stoull from throwing and let the value fit the signed count. "Door
  // open ×3" gives the text "Door open" and the count 3.
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  n = std::stoull(digits);
  count = static_cast<std::int64_t>(n);
  std::size_t end = at;
  while (end > 0 && is_space(text[end - 1])) --end;
  text.resize(end);
  return true;
}

// The rest of the line from `begin`, trimmed; one quoted string is unquoted.
std::string rest_of_line(std::string_view line, std::size_t begin) {
  // The min keeps substr from throwing when `begin` lies past the end.
  std::string_view rest = line.substr(std::min(begin, line.size()));
  while (!rest.empty() && is_space(rest.front())) rest.remove_prefix(1);
  while (!rest.empty() && is_space(rest.back())) rest.remove_suffix(1);
  // Quotes at both ends do not prove a single string: "a" and "b" begins and ends with one but has
  // three words. Only a lone quoted token is unquoted; otherwise the text is returned with its
  // quotes.
  if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') {
    std::vector<Token> toks;
    std::string ignored;
    if (tokenize(rest, toks, ignored) && toks.size() == 1 && toks[0].quoted) return toks[0].text;
  }
  return std::string(rest);
}

bool parse_number(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  // The whole text must be used up, so "1.5s" fails. from_chars accepts "inf" and "nan", which the
  // isfinite test turns away.
  return ec == std::errc() && p == end && std::isfinite(out);
}

bool parse_count(const std::string& text, std::uint64_t& out) {
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  // "12x" stops before the end and a value too large for 64 bits sets `ec`, so both are refused.
  return ec == std::errc() && p == end;
}

// "/a/b/" becomes "a/b", and a lone "/" becomes empty, which valid_path then rejects.
std::string normalise_path(const std::string& path) {
  std::string p = path;
  while (!p.empty() && p.front() == '/') p.erase(p.begin());
  while (!p.empty() && p.back() == '/') p.pop_back();
  return p;
}

bool valid_path(const std::string& path) {
  if (path.empty()) return false;
  // A double slash inside the path would mean a node with an empty name.
  if (path.find("//") != std::string::npos) return false;
  return true;
}

}  // namespace

// Parses one line without its line break. `out` is meaningful only when the result is a command,
// since an error can leave it partly filled. `error` must be empty on entry, because the `expect
// state` branch takes any text in it as a failure.
LineResult parse_script_line(std::string_view line, ScriptCommand& out, std::string& error) {
  // `expect log TEXT`, `expect state NAME VALUE` and `dialog LABEL` take the rest of the line as it
  // stands (quotes and '#' included), so they are recognised before the line is split into words.
  {
    std::size_t i = 0;
    // Cuts raw words with no regard for quotes. A quoted "dialog" therefore does not match below
    // and is refused later as a command that is not a plain word.
    const auto word = [&] {
      while (i < line.size() && is_space(line[i])) ++i;
      const std::size_t b = i;
      while (i < line.size() && !is_space(line[i])) ++i;
      return line.substr(b, i - b);
    };
    const std::string_view first = word();
    if (first == "dialog") {
      out = ScriptCommand{};
      out.kind = CommandKind::dialog;
      // The '#' is part of the label here: `dialog Buy #2` looks for "Buy #2".
      out.text = rest_of_line(line, i);
      if (out.text.empty()) {
        error = "dialog needs the LABEL of the button to press";
        return LineResult::error;
      }
      return LineResult::command;
    }
    if (first == "expect") {
      std::string_view what = word();
      bool negated = false;
      if (what == "no") {
        const std::size_t at = i;
        if (word() == "log") {
          negated = true;
          what = "log";
        } else {
          // Puts the position back when "log" does not follow. `expect no active` then goes on to
          // the word parser, which reports "no" as an unknown expectation.
          i = at;
        }
      }
      if (what == "log") {
        out = ScriptCommand{};
        out.kind = negated ? CommandKind::expect_no_log : CommandKind::expect_log;
        out.text = rest_of_line(line, i);
        // In `expect log "Door open" ×3` the quotes do not enclose the whole rest, so the first
        // pass keeps them. Once the count is split off, the text is unquoted in a second pass. The
        // negated form takes no count, so a "×3" there is part of the text to look for.
        if (!negated && split_count(out.text, out.count) && out.text.size() >= 2 && out.text.front() == '"' &&
            out.text.back() == '"')
          out.text = rest_of_line(out.text, 0);
        if (out.text.empty()) {
          error = std::string(negated ? "expect no log" : "expect log") + " needs the TEXT to look for";
          return LineResult::error;
        }
        return LineResult::command;
      }
      if (what == "state") {
        out = ScriptCommand{};
        out.kind = CommandKind::expect_state;
        // The name is read with quotes allowed, so a node path with spaces works, and `i` is left
        // where the value begins.
        out.text = next_word(line, i, error);
        if (!error.empty()) return LineResult::error;
        out.value = rest_of_line(line, i);
        // `""` expects an empty text.
        const bool empty_text = out.value.empty() && line.find_first_not_of(" \t", i) != std::string_view::npos;
        if (out.text.empty() || (out.value.empty() && !empty_text)) {
          error = "expect state takes 2 arguments (NAME VALUE)";
          return LineResult::error;
        }
        return LineResult::command;
      }
    }
  }
  std::vector<Token> toks;
  if (!tokenize(line, toks, error)) return LineResult::error;
  // Empty lines and lines holding only a comment end here.
  if (toks.empty()) return LineResult::blank;
  out = ScriptCommand{};
  const std::string& cmd = toks[0].text;
  const std::size_t nargs = toks.size() - 1;
  auto want = [&](std::size_t n, const char* usage) {
    if (nargs == n) return true;
    error = cmd + " takes " + std::to_string(n) + (n == 1 ? " argument" : " arguments") + " (" + usage +
            "), got " + std::to_string(nargs);
    return false;
  };
  // Indexes `toks` without a check, so want() has to confirm the number of arguments first; the ||
  // chains below keep that order.
  auto path_arg = [&](std::size_t index, std::string& dest) {
    dest = normalise_path(toks[index].text);
    if (!valid_path(dest)) {
      error = "bad node path \"" + toks[index].text + "\"";
      return false;
    }
    return true;
  };
  if (toks[0].quoted) {
    error = "a command is a plain word";
    return LineResult::error;
  }

  if (cmd == "tap" || cmd == "press" || cmd == "release") {
    out.kind = cmd == "tap" ? CommandKind::tap : cmd == "press" ? CommandKind::press : CommandKind::release;
    if (!want(1, "PATH") || !path_arg(1, out.path)) return LineResult::error;
  } else if (cmd == "tap-at") {
    out.kind = CommandKind::tap_at;
    if (!want(2, "X Y")) return LineResult::error;
    double x, y;
    if (!parse_number(toks[1].text, x) || !parse_number(toks[2].text, y)) {
      error = "tap-at needs two numbers, got \"" + toks[1].text + "\" \"" + toks[2].text + "\"";
      return LineResult::error;
    }
    // Converting a double beyond float's range is undefined, so the limit is tested before the
    // casts.
    if (std::fabs(x) > std::numeric_limits<float>::max() || std::fabs(y) > std::numeric_limits<float>::max()) {
      error = "tap-at needs two numbers in range, got \"" + toks[1].text + "\" \"" + toks[2].text + "\"";
      return LineResult::error;
    }
    out.point = {static_cast<float>(x), static_cast<float>(y)};
  } else if (cmd == "drag") {
    out.kind = CommandKind::drag;
    if (!want(2, "PATH PATH") || !path_arg(1, out.path) || !path_arg(2, out.path2)) return LineResult::error;
  } else if (cmd == "wait") {
    out.kind = CommandKind::wait;
    if (!want(1, "SECONDS")) return LineResult::error;
    double s;
    if (!parse_number(toks[1].text, s) || s < 0) {
      error = "wait needs a number of seconds >= 0, got \"" + toks[1].text + "\"";
      return LineResult::error;
    }
    // Enough whole frames that at least `s` seconds of game time pass.
    const double frames = std::ceil(s * 60.0 - 1e-6);
    // `wait 0.51` is 30.6 frames and becomes 31, while 0.5 gives exactly 30. The 1e-6 keeps a
    // product a hair above a whole number from costing an extra frame. The limit is tested while
    // the value is still a double, because casting one too large for the integer type is
    // undefined.
    if (frames > static_cast<double>(kMaxScriptFrames)) {
      error = "wait " + toks[1].text + " is longer than " + std::to_string(kMaxScriptFrames) + " frames";
      return LineResult::error;
    }
    // `wait 0` comes out of the ceil as zero and gives 0 frames, which is allowed.
    out.frames = frames > 0 ? static_cast<std::uint64_t>(frames) : 0;
  } else if (cmd == "frames") {
    out.kind = CommandKind::frames;
    if (!want(1, "N")) return LineResult::error;
    if (!parse_count(toks[1].text, out.frames)) {
      error = "frames needs a whole number >= 0, got \"" + toks[1].text + "\"";
      return LineResult::error;
    }
    if (out.frames > kMaxScriptFrames) {
      error = "frames " + toks[1].text + " is more than " + std::to_string(kMaxScriptFrames);
      return LineResult::error;
    }
  } else if (cmd == "key") {
    out.kind = CommandKind::key;
    if (!want(1, "KEY")) return LineResult::error;
    FocusKeys focus_key;
    // focus_key is only a scratch target for testing the name; the command keeps the text. "back"
    // and "f3" are not in the focus key table, so they are compared separately.
    if (toks[1].text != "back" && toks[1].text != "f3" && !focus_key_named(toks[1].text, focus_key)) {
      error = "unknown key \"" + toks[1].text + "\" (known: back, f3, tab, shift+tab, left, right, up, down, enter)";
      return LineResult::error;
    }
    out.text = toks[1].text;
  } else if (cmd == "expect") {
    if (nargs == 0) {
      error = "expect needs what to check: active, inactive, log or state";
      return LineResult::error;
    }
    const std::string& what = toks[1].text;
    if (what == "active" || what == "inactive") {
      out.kind = what == "active" ? CommandKind::expect_active : CommandKind::expect_inactive;
      if (nargs != 2) {
        error = "expect " + what + " takes 1 argument (PATH), got " + std::to_string(nargs - 1);
        return LineResult::error;
      }
      if (!path_arg(2, out.path)) return LineResult::error;
    } else {
      error = "unknown expectation \"" + what + "\" (known: active, inactive, log, no log, state)";
      return LineResult::error;
    }
  } else if (cmd == "ads") {
    out.kind = CommandKind::ads;
    if (nargs == 0) {
      error = "ads needs what to do: fill, delay, watch, close, app or clock";
      return LineResult::error;
    }
    // The words are passed on without being checked, so a wrong one is not reported at this stage.
    for (std::size_t t = 1; t < toks.size(); ++t) out.words.push_back(toks[t].text);
  } else if (cmd == "dump-state") {
    out.kind = CommandKind::dump_state;
    if (!want(0, "none")) return LineResult::error;
  } else if (cmd == "screenshot") {
    out.kind = CommandKind::screenshot;
    if (!want(1, "FILE")) return LineResult::error;
    out.text = toks[1].text;
  } else if (cmd == "strict") {
    out.kind = CommandKind::strict;
    if (!want(0, "none")) return LineResult::error;
  } else if (cmd == "reload") {
    out.kind = CommandKind::reload;
    if (!want(0, "none")) return LineResult::error;
  } else {
    error = "unknown command \"" + cmd + "\"";
    return LineResult::error;
  }
  return LineResult::command;
}

namespace {

// Stripped before parsing, since it would otherwise stick to the first word and make that command
// unknown.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Parses a script from text that arrives in pieces of any size, keeping at most
// kMaxScriptLineBytes + 1 bytes of a line: a longer line is an error quoting only its start.
class ScriptBuilder {
 public:
  explicit ScriptBuilder(const std::string& file) { r_.script.file = file; }

  void feed(std::string_view text) {
    for (;;) {
      const std::size_t nl = text.find('\n');
      const std::string_view part = text.substr(0, nl);
      // line_ holds at most kMaxScriptLineBytes + 1 bytes, so the subtraction cannot wrap. The one
      // byte over the limit is what tells end_line that the line was too long.
      line_.append(part.substr(0, kMaxScriptLineBytes + 1 - line_.size()));
      // Without a line break the part stays in line_ for the next call: "ta" followed by "p a\n"
      // gives the single line "tap a".
      if (nl == std::string_view::npos) return;
      end_line();
      text.remove_prefix(nl + 1);
    }
  }
  // Ends the last line even if no line break follows it; after a final line break this is just a
  // blank line. The result is moved out, so the builder is used up afterwards.
  ParsedScript finish() {
    end_line();
    return std::move(r_);
  }

 private:
  void end_line() {
    ++line_no_;
    ScriptCommand c;
    std::string error;
    // The command and error are fresh for each line, and an overlong line is never parsed, as its
    // tail was dropped.
    const LineResult result = line_.size() > kMaxScriptLineBytes ? too_long(error) : parse_script_line(line_, c, error);
    switch (result) {
      case LineResult::command:
        c.line = line_no_;
        r_.script.commands.push_back(std::move(c));
        break;
      case LineResult::blank: break;
      case LineResult::error: r_.errors.push_back({r_.script.file, line_no_, error}); break;
    }
    line_.clear();
  }
  LineResult too_long(std::string& error) const {
    // Steps back over UTF-8 continuation bytes so that the quote does not split a character. If a
    // two-byte character fills bytes 79 and 80, n goes from 80 to 79 and the character is left
    // out. Reading line_[n] needs kMaxScriptLineBytes to be at least kQuotedBytes.
    std::size_t n = kQuotedBytes;
    while (n > 0 && (static_cast<unsigned char>(line_[n]) & 0xC0) == 0x80) --n;  // a character's first byte
    error = "line longer than " + std::to_string(kMaxScriptLineBytes) + " bytes: \"" + line_.substr(0, n) + "...\"";
    return LineResult::error;
  }

  static constexpr std::size_t kQuotedBytes = 80;
  ParsedScript r_;
  std::string line_;
  int line_no_ = 0;
};

}  // namespace

ParsedScript parse_script(std::string_view text, const std::string& file) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  ScriptBuilder builder(file);
  builder.feed(text);
  return builder.finish();
}

ParsedScript load_script(const std::string& path) {
  std::error_code ec;
  std::ifstream in(path, std::ios::binary);
  if (!in || std::filesystem::is_directory(path, ec)) {  // a folder opens but reads as empty
    ParsedScript r;
    r.script.file = path;
    r.errors.push_back({path, 0, "cannot read the script"});
    return r;
  }
  // Read in pieces, so that a line of any length is never held whole.
  ScriptBuilder builder(path);
  std::string piece(std::size_t{1} << 16, '\0');
  // The last, shorter piece makes read fail but leaves gcount above 0, so it is still parsed; the
  // following read gets nothing and ends the loop.
  for (bool first = true; in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0;
       first = false) {
    std::string_view text(piece.data(), static_cast<std::size_t>(in.gcount()));
    if (first && text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    builder.feed(text);
  }
  return builder.finish();
}

namespace {

struct FocusKeyName {
  const char* name;
  bool FocusKeys::*key;
};
// The order of this table is also the order in which focus_key_names lists keys held together.
constexpr FocusKeyName kFocusKeyNames[] = {
    {"tab", &FocusKeys::next},   {"shift+tab", &FocusKeys::previous}, {"left", &FocusKeys::left},
    {"right", &FocusKeys::right}, {"up", &FocusKeys::up},              {"down", &FocusKeys::down},
    {"enter", &FocusKeys::activate}};

}  // namespace

bool focus_key_named(std::string_view name, FocusKeys& out) {
  for (const FocusKeyName& k : kFocusKeyNames)
    if (name == k.name) {
      // Sets just this flag and leaves the others as they were, so a caller wanting a single key
      // passes a fresh FocusKeys.
      out.*k.key = true;
      return true;
    }
  return false;
}

// The inverse of focus_key_named: each name returned is one that a `key` command accepts. The
// recorder writes one such command per name.
std::vector<std::string> focus_key_names(const FocusKeys& keys) {
  std::vector<std::string> out;
  for (const FocusKeyName& k : kFocusKeyNames)
    if (keys.*k.key) out.emplace_back(k.name);
  return out;
}

}  // namespace corv
