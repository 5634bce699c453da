/*
 * Builds the script line that opens a web address, or nothing when the text before the first colon
 * is not http or https in any letter case. The address is walked once: bytes in the allowed set
 * are copied, and everything else is decoded as UTF-8 and appended as a script escape. The decoder
 * moves the shared index on by at least one byte, so the walk ends for malformed text too.
 */
#include "platform/services/host_page.h"

#include <cstdint>
#include <cstdio>

namespace corv {

namespace {

// Quotes, the backslash, angle brackets, spaces, control characters and all bytes from 0x80 up are
// absent, so they get escaped; % is present, so existing percent escapes pass unchanged.
bool url_safe(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '-':
    case '.':
    case '_':
    case '~':
    case ':':
    case '/':
    case '?':
    case '#':
    case '[':
    case ']':
    case '@':
    case '!':
    case '$':
    case '&':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=':
    case '%': return true;
    default: return false;
  }
}

// The next code point of UTF-8 text; a malformed sequence reads as one U+FFFD per byte.
std::uint32_t next_code_point(std::string_view s, std::size_t& i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  if (c < 0x80) {
    ++i;
    return c;
  }
  const int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : 0;
  if (extra == 0) {
    ++i;
    return 0xfffd;
  }
  std::uint32_t cp = c & (0x3f >> extra);
  for (int k = 1; k <= extra; ++k) {
    // Only the lead byte is consumed on failure, so E2 41 reads as U+FFFD and then a normal A.
    if (i + k >= s.size() || (b(i + k) & 0xc0) != 0x80) {
      ++i;
      return 0xfffd;
    }
    cp = (cp << 6) | (b(i + k) & 0x3f);
  }
  // Smallest value for each sequence length: C0 80 decodes to 0, below 0x80, and is refused as
  // overlong.
  static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
    ++i;
    return 0xfffd;
  }
  i += extra + 1;
  return cp;
}

void append_escape(std::string& out, std::uint32_t cp) {
  char buf[16];
  if (cp < 0x100) {
    std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(cp));
  } else if (cp < 0x10000) {
    std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(cp));
  } else {
    // Above U+FFFF a surrogate pair is needed: U+1F600 gives v = 0xF600, written as D83D and DE00.
    const std::uint32_t v = cp - 0x10000;
    std::snprintf(buf, sizeof buf, "\\u%04X\\u%04X", static_cast<unsigned>(0xd800 + (v >> 10)),
                  static_cast<unsigned>(0xdc00 + (v & 0x3ff)));
  }
  out += buf;
}

bool web_scheme(std::string_view address) {
  const std::size_t colon = address.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme;
  for (char c : address.substr(0, colon)) scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return scheme == "http" || scheme == "https";
}

}  // namespace

std::optional<std::string> window_open_line(std::string_view address) {
  if (!web_scheme(address)) return std::nullopt;
  std::string line = "window.open('";
  for (std::size_t i = 0; i < address.size();) {
    const unsigned char c = static_cast<unsigned char>(address[i]);
    if (url_safe(c)) {
      line += static_cast<char>(c);
      ++i;
    } else {
      append_escape(line, next_code_point(address, i));
    }
  }
  line += "', '_blank');";
  return line;
}

}  // namespace corv
