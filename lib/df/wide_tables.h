#pragma once
// Internal to the package: the constants of the 192-bit arithmetic, made by
// gen/wide_tables.py, each correctly rounded.

#include <cstdint>

#include "df/wide.h"

namespace df::detail {

extern const Wide kLn2, kLn10, kPi, kHalfPi;
// 10^k at index k + kPowerOfTenRange.
extern const Wide kPowersOfTen[2 * kPowerOfTenRange + 1];
extern const Wide kInverseFactorials[41];  // 1/k!
extern const Wide kInverses[64];           // 1/k; index 0 unused
extern const Wide kExpSixtyFourths[151];   // e^(j/64)
extern const Wide kAtanSixtyFourths[65];   // atan(j/64)
// For m in [1 + j/128, 1 + (j+1)/128): a 50-bit r near 1/m, so that m · r is
// exact, and -ln r.
extern const double kLogReciprocals[128];
extern const Wide kLogsOfReciprocals[128];
// The bits of 2/π after the point, the first bit the top of word 0.
extern const std::uint64_t kTwoOverPiBits[330];
// (2/π) · 10^-k to 384 bits after the point, limbs low first.
extern const std::uint64_t kTwoOverPiTenths[35][6];

}  // namespace df::detail
