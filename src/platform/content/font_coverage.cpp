/*
 * Turns a font's character map into sorted ranges of covered code points and answers lookups from
 * them. load passes the file's bytes to parse, which picks one subtable and fills ranges_. Reads
 * go through Reader, whose ok flag stays false after a read past the end, so parse can test it
 * after several reads. has is a binary search and relies on the sort that ends a successful parse.
 */
#include "platform/content/font_coverage.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/base/utf8.h"

namespace corv {

namespace {

// Big-endian fields of the font tables, bounds-checked.
struct Reader {
  std::string_view bytes;
  bool ok = true;
  std::uint32_t u(std::size_t at, int size) {
    if (at + static_cast<std::size_t>(size) > bytes.size()) {
      ok = false;
      return 0;
    }
    std::uint32_t v = 0;
    // Without the cast a byte of 0x80 or more could be negative and set the upper bits. Bytes 01
    // 02 give 0x0102, or 258.
    for (int i = 0; i < size; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
  }
  std::uint32_t u16(std::size_t at) { return u(at, 2); }
  std::uint32_t u32(std::size_t at) { return u(at, 4); }
};

}  // namespace

bool FontCoverage::load(const std::string& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the font";
    return false;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return parse(bytes, error);
}

bool FontCoverage::parse(std::string_view bytes, std::string& error) {
  ranges_.clear();
  Reader r{bytes};
  const std::uint32_t tables = r.u16(4);
  std::size_t cmap = 0;
  // Table records are 16 bytes long from byte 12, so record 2 starts at 44. Reading a record's
  // last field first proves that it lies within the bytes; substr would throw on a start past the
  // end.
  for (std::uint32_t i = 0; i < tables && r.ok; ++i)
    if (const std::size_t rec = 12 + 16 * std::size_t{i}; r.u32(rec + 12), r.ok && bytes.substr(rec, 4) == "cmap")
      cmap = r.u32(rec + 8);
  if (!r.ok || cmap == 0) {
    error = "not a font with a character map";
    return false;
  }
  // The fullest Unicode subtable: format 12 (all planes), else format 4 (the basic plane).
  std::size_t best = 0;
  std::uint32_t best_format = 0;
  const std::uint32_t subtables = r.u16(cmap + 2);
  for (std::uint32_t i = 0; i < subtables && r.ok; ++i) {
    const std::size_t rec = cmap + 4 + 8 * std::size_t{i};
    const std::uint32_t platform = r.u16(rec), encoding = r.u16(rec + 2);
    const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
    const std::size_t at = cmap + r.u32(rec + 4);
    const std::uint32_t format = r.u16(at);
    // Format 12 replaces any earlier choice; format 4 is taken only while no format 12 has been
    // found.
    if (unicode && (format == 12 || (format == 4 && best_format != 12))) {
      best = at;
      best_format = format;
    }
  }
  if (best_format == 12) {
    const std::uint32_t groups = r.u32(best + 12);
    for (std::uint32_t g = 0; g < groups && r.ok; ++g) {
      const std::size_t at = best + 16 + 12 * std::size_t{g};
      ranges_.emplace_back(r.u32(at), r.u32(at + 4));
    }
  } else if (best_format == 4) {
    const std::size_t segments = r.u16(best + 6) / 2;
    // With 2 segments the four arrays start 14, 20, 24 and 28 bytes into the subtable; the lone 2
    // skips a padding word.
    const std::size_t ends = best + 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
                      range_offsets = deltas + 2 * segments;
    for (std::size_t s = 0; s < segments && r.ok; ++s) {
      const std::uint32_t first = r.u16(starts + 2 * s), last = r.u16(ends + 2 * s);
      const std::uint32_t delta = r.u16(deltas + 2 * s), offset = r.u16(range_offsets + 2 * s);
      for (std::uint32_t c = first; c <= last && c != 0xFFFF && r.ok; ++c) {
        std::uint32_t glyph = 0;
        if (offset == 0) {
          // Deltas wrap at 16 bits: 0x41 with delta 0xFFC4 gives glyph 5.
          glyph = (c + delta) & 0xFFFF;
        } else {
          glyph = r.u16(range_offsets + 2 * s + offset + 2 * (c - first));
          // Glyph 0 means no glyph, so the delta must not turn it into one.
          if (glyph != 0) glyph = (glyph + delta) & 0xFFFF;
        }
        if (glyph == 0) continue;
        if (!ranges_.empty() && ranges_.back().second + 1 == c) ranges_.back().second = c;
        else ranges_.emplace_back(c, c);
      }
    }
  }
  if (!r.ok || best_format == 0) {
    // Drops ranges gathered before the failure, so that has finds nothing.
    ranges_.clear();
    error = r.ok ? "the font has no Unicode character map" : "the font's character map is cut short";
    return false;
  }
  std::sort(ranges_.begin(), ranges_.end());
  return true;
}

bool FontCoverage::has(char32_t c) const {
  // Steps to the last range starting at or before `c`. With 20-7E and A0-FF, 0x80 lands on the
  // first, whose end is too low.
  auto it = std::upper_bound(ranges_.begin(), ranges_.end(), std::pair<char32_t, char32_t>{c, U'\U0010FFFF'});
  return it != ranges_.begin() && std::prev(it)->second >= c;
}

std::string describe_code_point(char32_t c) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(c));
  std::string out = hex;
  // Control characters are shown by number alone.
  if (c >= 0x20) {
    out += " ";
    append_utf8(out, c);
  }
  return out;
}

}  // namespace corv
