/*
 * Converts between bytes and code points, one character at a time, keeping no state between calls.
 * DecodeUtf8 holds all the validity rules; ValidUtf8 walks a text by the widths it returns, while
 * CutUtf8 looks at continuation bits alone.
 */
#include "util/utf8.h"

namespace util {

namespace {

bool continuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

}  // namespace

Decoded DecodeUtf8(std::string_view s, std::size_t i) {
  if (i >= s.size()) return {ReplacementChar, 0};
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) return {b0, 1};
  std::size_t width;
  char32_t c, min;
  // C0 and C1 are left out because they could only start overlong forms of codes below 0x80; F5
  // and above would pass U+10FFFF.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    width = 2, c = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    width = 3, c = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    width = 4, c = b0 & 0x07, min = 0x10000;
  } else {
    return {ReplacementChar, 1};
  }
  if (s.size() - i < width) return {ReplacementChar, 1};
  for (std::size_t k = 1; k < width; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if (!continuation(b)) return {ReplacementChar, 1};
    c = (c << 6) | (b & 0x3F);
  }
  // E0 80 80 has a well-formed shape but yields 0, below its min of 0x800, so it is refused as
  // overlong.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {ReplacementChar, 1};
  return {c, width};
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = ReplacementChar;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    // U+00E9 gives C3 (0xC0 | 3) and then A9 (0x80 | 0x29).
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool ValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const Decoded d = DecodeUtf8(s, i);
    // A genuine U+FFFD is three bytes wide; width 1 marks an invalid byte.
    if (d.c == ReplacementChar && d.width == 1) return false;
    i += d.width;
  }
  return true;
}

std::string_view CutUtf8(std::string_view s, std::size_t n) {
  // Past this test n < s.size(), so s[end] is in bounds. Cutting C3 A9 at n = 1 steps back to 0
  // and gives an empty text.
  if (s.size() <= n) return s;
  std::size_t end = n;
  // Step back over continuation bytes to the lead byte of the cut character.
  while (end > 0 && continuation(static_cast<unsigned char>(s[end]))) --end;
  return s.substr(0, end);
}

}  // namespace util
