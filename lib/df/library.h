#pragma once
// Internal to the package: the status bits of a library call, the undefined
// result, the library's own functions and text conversions, for the
// accurate functions, the text forms and the Airy functions (only bid.cpp
// sees the library itself).

#include <cstdint>

#include "df/real.h"

namespace df::detail {

// Status bits of a library call.
inline constexpr std::uint32_t kInvalid = 0x01;
inline constexpr std::uint32_t kInexact = 0x20;

// Sets the undefined flag (when given) and returns the NaN constant.
inline Real undefined(bool* flag) {
  if (flag != nullptr) *flag = true;
  return NaN();
}

// The library's own functions, for the arguments that the accurate ones of
// df/elementary.h leave to it (NaN, infinities, zeros, results the library
// gives exactly or that are far past the range).
Real libraryExp(Real x, bool* flag);
Real libraryLog(Real x, bool* flag);
Real librarySin(Real x, bool* flag);
Real libraryCos(Real x, bool* flag);
Real libraryTan(Real x, bool* flag);
Real libraryAsin(Real x, bool* flag);
Real libraryAcos(Real x, bool* flag);
Real libraryAtan(Real x, bool* flag);
Real libraryAtan2(Real y, Real x, bool* flag);
Real libraryPow(Real x, Real y, bool* flag);

// a · b, a / b and √a that also set *inexact when the result was rounded.
Real MulExact(Real a, Real b, bool* inexact, bool* flag);
Real DivExact(Real a, Real b, bool* inexact, bool* flag);
Real SqrtExact(Real a, bool* inexact, bool* flag);

// The library's text of any datum ("+150E-2", "+Inf", "-NaN"); at most 41
// characters and the terminating zero.
void libraryToString(Real x, char (&out)[64]);
// The library's reading of a zero-terminated text, with a fresh status word
// returned in *status.
Real libraryFromString(const char* text, std::uint32_t* status);

}  // namespace df::detail
