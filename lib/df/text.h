#pragma once
// The text forms of decimal reals.
//
// The standard string is the library's own text of a finite value: sign,
// coefficient digits, "E", signed exponent of the last digit ("+150E-2",
// "-0E+0", "+1E+1"); the cohort is kept, so a value reads back bit for bit.

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "df/real.h"

namespace df {

// The standard string; a non-finite x is a programming error ("invalid
// argument").
std::string standardString(Real x);

// The exact value of a decimal text: an optional sign, digits with an
// optional point and at least one digit, an optional exponent after "E" or
// "e"; leading blanks and tabs are skipped as the library does. Refused (none)
// when the value needs rounding to 34 digits, overflows or underflows, or is
// not a finite number, and for any other text: a bare point, characters after
// the number, an embedded zero byte.
std::optional<Real> parseExact(std::string_view text);
inline std::optional<Real> Load(std::string_view text) {
  return parseExact(text);
}
// parseExact of a text built into the program; a failure is a programming
// error ("invalid argument").
Real MustLoad(std::string_view text);

// The standard string, or the library's text of an infinity or a NaN ("+Inf",
// "-NaN"): for messages, traces and test output, never a stop.
std::ostream& operator<<(std::ostream& out, Real x);
// Both parts so written, joined by "|".
std::ostream& operator<<(std::ostream& out, const Complex& z);

}  // namespace df
