/*
 * Turns any bytes into a visible, double-quoted text. Quote decodes one character at a time and
 * takes the first branch that fits: invalid byte, quote or backslash, plain ASCII, control,
 * printable beyond ASCII, and last a hex escape chosen by size.
 */
#include "util/quote.h"

#include <re2/re2.h>

#include "util/utf8.h"

namespace util {

namespace {

// The Unicode categories of a printable character beyond ASCII, from the
// regular-expression library's own tables.
bool printableBeyondAscii(std::string_view encoded) {
  static const re2::RE2 printable("[\\p{L}\\p{M}\\p{N}\\p{P}\\p{S}]");
  return re2::RE2::FullMatch(encoded, printable);
}

// Writes the digits from the highest down: v 0x1f with 2 digits takes shift 4 for '1', then shift
// 0 for 'f'.
void appendHex(std::string& out, char prefix, std::uint32_t v, int digits) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('\\');
  out.push_back(prefix);
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
    out.push_back(kHex[(v >> shift) & 0xF]);
}

}  // namespace

std::string Quote(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out.push_back('"');
  for (std::size_t i = 0; i < s.size();) {
    const Decoded d = DecodeUtf8(s, i);
    const std::string_view encoded = s.substr(i, d.width);
    i += d.width;
    const char32_t c = d.c;
    // The width tells an invalid byte from a real U+FFFD, which takes three bytes, reaches the
    // printable test as a symbol and is copied.
    if (c == ReplacementChar && d.width == 1) {
      appendHex(out, 'x', static_cast<unsigned char>(encoded[0]), 2);
    } else if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c >= 0x20 && c < 0x7F) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x80) {
      switch (c) {
        case '\a':
          out += "\\a";
          break;
        case '\b':
          out += "\\b";
          break;
        case '\f':
          out += "\\f";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        case '\v':
          out += "\\v";
          break;
        default:
          appendHex(out, 'x', c, 2);
      }
    } else if (printableBeyondAscii(encoded)) {
      out += encoded;
    } else if (c <= 0xFFFF) {
      appendHex(out, 'u', c, 4);
    } else {
      appendHex(out, 'U', c, 8);
    }
  }
  out.push_back('"');
  return out;
}

}  // namespace util
