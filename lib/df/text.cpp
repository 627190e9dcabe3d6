/*
 * Converts decimals to text and back through the library's own formatter and parser. Writing fills
 * a stack buffer; standardString asserts a finite value first, while the stream operators print
 * whatever they get. Reading checks the syntax with wellFormed, then accepts the parsed value only
 * if the library raised no status. Unpack works from the formatted text, not the bits, so it
 * depends on that text's layout.
 */
#include "df/text.h"

#include <charconv>
#include <cstring>
#include <ostream>

#include "df/complex.h"
#include "df/library.h"
#include "util/panic.h"

namespace df {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The syntax of a decimal number, checked whole before the library reads it:
// the library itself reads "." and ".e5" as zero and ignores what follows
// the exponent ("1E5E5" reads as 1E+5, "+1E+0|-5E-1" as 1).
bool wellFormed(std::string_view t) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < t.size() && isDigit(t[i])) ++i;
    return i - start;
  };
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  // Digits on both sides of the point count together, so "5." and ".5" pass while "." leaves 0 and
  // is refused.
  std::size_t mantissa = digits();
  if (i < t.size() && t[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  return i == t.size();  // also refuses an embedded zero byte
}

}  // namespace

std::string standardString(Real x) {
  util::Assert(x.Good(), "invalid argument");
  // The longest finite text is a sign, 34 digits, "E", a signed four-digit exponent and the zero
  // byte: 42 bytes.
  char buffer[64];
  detail::libraryToString(x, buffer);
  return std::string(buffer);
}

std::string Real::String() const {
  return standardString(*this);
}

std::string Complex::String() const {
  std::string s = standardString(X);
  s += '|';
  s += standardString(Y);
  return s;
}

Unpacked Real::Unpack() const {
  // Zeros leave first because their text has 0 as its first digit, which the assertion on t[1]
  // below would stop.
  if (ExactlyZero()) return Unpacked{0, "0", 0};
  util::Assert(Good(), "invalid argument");
  char buffer[64];
  detail::libraryToString(*this, buffer);
  const std::string_view t(buffer);
  util::Assert(t.size() > 3 && (t[0] == '+' || t[0] == '-'));
  const std::size_t e = t.find('E');
  util::Assert(e != std::string_view::npos && e > 1 && t[1] != '0');
  const std::string_view coefficient = t.substr(1, e - 1);
  for (char c : coefficient) util::Assert(isDigit(c));
  // from_chars takes no leading "+".
  std::string_view exponent = t.substr(e + 1);
  if (!exponent.empty() && exponent[0] == '+') exponent.remove_prefix(1);
  int n = 0;
  const auto [end, ec] = std::from_chars(exponent.data(), exponent.data() + exponent.size(), n);
  util::Assert(ec == std::errc() && end == exponent.data() + exponent.size());
  // For "+150E-2" the coefficient is "150" and n is -2: significant is 2, so Digits is "15", and
  // Exponent is 3 - 2 - 1 = 0, meaning 1.5.
  const std::size_t significant = coefficient.find_last_not_of('0') + 1;
  return Unpacked{t[0] == '-' ? -1 : 1, std::string(coefficient.substr(0, significant)),
                  static_cast<int>(coefficient.size()) + n - 1};
}

std::optional<Real> parseExact(std::string_view text) {
  if (!wellFormed(text)) return std::nullopt;
  // The library reads zero-terminated text; short texts need no allocation.
  char small[128];
  std::string large;
  const char* z = small;
  // Strictly less, so that 127 characters and the zero byte still fit.
  if (text.size() < sizeof small) {
    std::memcpy(small, text.data(), text.size());
    small[text.size()] = '\0';
  } else {
    large.assign(text);
    z = large.c_str();
  }
  std::uint32_t status = 0;
  const Real r = detail::libraryFromString(z, &status);
  // Rounding shows up only in the status, so testing r alone would let an inexact value through.
  if (status != 0 || r.Bad()) return std::nullopt;
  return r;
}

std::ostream& operator<<(std::ostream& out, Real x) {
  char buffer[64];
  detail::libraryToString(x, buffer);
  return out << buffer;
}

std::ostream& operator<<(std::ostream& out, const Complex& z) {
  return out << z.X << '|' << z.Y;
}

Real MustLoad(std::string_view text) {
  const auto r = parseExact(text);
  util::Assert(r.has_value(), "invalid argument");
  return *r;
}

}  // namespace df
