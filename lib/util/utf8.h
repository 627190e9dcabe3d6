#pragma once
// UTF-8 decoding and encoding. An invalid byte (a stray continuation byte, a
// truncated, overlong or surrogate sequence, or a code above U+10FFFF) decodes
// as U+FFFD with a width of 1 byte, so every text decodes and a walk over it
// always advances.

#include <cstddef>
#include <string>
#include <string_view>

namespace util {

inline constexpr char32_t ReplacementChar = 0xFFFD;

struct Decoded {
  char32_t c;
  std::size_t width;  // bytes consumed, 1 to 4; 0 only at the end of the text
};

// Decodes the character that starts at byte i of s; {U+FFFD, 0} when i is at
// or past the end.
Decoded DecodeUtf8(std::string_view s, std::size_t i = 0);

// Appends the UTF-8 form of c; a surrogate or a code above U+10FFFF is
// written as U+FFFD.
void AppendUtf8(std::string& out, char32_t c);

// Whether s is entirely valid UTF-8.
bool ValidUtf8(std::string_view s);

// The longest prefix of s of at most n bytes that does not end inside a
// multi-byte character.
std::string_view CutUtf8(std::string_view s, std::size_t n);

}  // namespace util
