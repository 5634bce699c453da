// The position scanner on any text. On a text the scene reader accepts, every member and element of
// the document it read is found, at its key's opening quote or its value's first character.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/json.h"
#include "platform/content/source_positions.h"

namespace {

// The byte a line and column (in characters, the scanner's own count) stand for; npos when none.
class ByteOfPosition {
 public:
  explicit ByteOfPosition(std::string_view text) : text_(text) {
    line_starts_.push_back(text.starts_with("\xEF\xBB\xBF") ? 3 : 0);
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') line_starts_.push_back(i + 1);
  }
  std::size_t operator()(corv::SourcePos at) const {
    if (at.line < 1 || static_cast<std::size_t>(at.line) > line_starts_.size() || at.column < 1)
      return std::string_view::npos;
    std::size_t i = line_starts_[static_cast<std::size_t>(at.line - 1)];
    skip_continuation(i);
    for (int c = 1; c < at.column && i < text_.size(); ++c) {
      ++i;
      skip_continuation(i);
    }
    return i < text_.size() ? i : std::string_view::npos;
  }

 private:
  void skip_continuation(std::size_t& i) const {
    while (i < text_.size() && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) ++i;
  }
  std::string_view text_;
  std::vector<std::size_t> line_starts_;
};

bool starts_value(const corv::Json& v, char c) {
  if (v.is_object()) return c == '{';
  if (v.is_array()) return c == '[';
  if (v.is_string()) return c == '"';
  if (v.is_boolean()) return c == (v.get<bool>() ? 't' : 'f');
  if (v.is_null()) return c == 'n';
  return c == '-' || (c >= '0' && c <= '9');
}

void check(const corv::Json& v, const std::string& pointer, const corv::SourcePositions& at,
           const ByteOfPosition& byte_of, std::string_view text) {
  const bool object = v.is_object();
  if (!object && !v.is_array()) return;
  std::size_t index = 0;
  for (auto it = v.begin(); it != v.end(); ++it, ++index) {
    const std::string p = pointer + "/" + (object ? corv::pointer_token(it.key()) : std::to_string(index));
    const corv::SourcePos* pos = at.find(p);
    if (!pos) std::abort();
    const std::size_t i = byte_of(*pos);
    if (i == std::string_view::npos) std::abort();
    if (object ? text[i] != '"' : !starts_value(*it, text[i])) std::abort();
    check(*it, p, at, byte_of, text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const corv::SourcePositions at = corv::SourcePositions::scan(text);
  corv::Json doc;
  try {
    doc = corv::parse_json_with_comments(text);
  } catch (const corv::Json::exception&) {
    return 0;
  }
  check(doc, "", at, ByteOfPosition(text), text);
  return 0;
}
