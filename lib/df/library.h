#pragma once
// Internal to the package: the status bits of a library call, the undefined
// result, and the library's own text conversions for the text forms and the
// Airy functions (only bid.cpp sees the library itself).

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

// The library's text of any datum ("+150E-2", "+Inf", "-NaN"); at most 41
// characters and the terminating zero.
void libraryToString(Real x, char (&out)[64]);
// The library's reading of a zero-terminated text, with a fresh status word
// returned in *status.
Real libraryFromString(const char* text, std::uint32_t* status);

}  // namespace df::detail
