#pragma once
// UTF-8 encoding and decoding.
#include <string>
#include <string_view>
#include <vector>

namespace corv {

void append_utf8(std::string& out, char32_t c);
// The characters of a UTF-8 text; each byte of a malformed or overlong sequence, a surrogate or a
// value beyond U+10FFFF becomes U+FFFD.
std::vector<char32_t> decode_utf8(std::string_view text);

}  // namespace corv
