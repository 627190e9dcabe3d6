#pragma once
// What the engine can prove of the sign of a real value, beyond the sign of
// its range: a sum whose terms bound it (q + 1 ≤ 0 for a negative integer
// q), and a number's decimal value (sin 4 < 0). The rules that must tell
// "negative" from "not positive" (a power of zero, the place of a singular
// point against the bounds of an integral) ask it.

#include <cstdint>

#include "ng/store/expr.h"

namespace ng {

class MemoryContext;

enum class KnownSign : std::uint8_t {
  Unknown,
  Negative,
  NotPositive,  // ≤ 0, maybe 0
  Zero,
  NotNegative,  // ≥ 0, maybe 0
  Positive,
};

// The sign of the simplified expression x as far as it is proven: its range's
// sign (a declared sign is strict), bounds of the terms of a sum (integer and
// fraction literals, integers of known sign), and for a number its decimal
// value well away from 0. A value that is not real has an unknown sign.
KnownSign decideSign(MemoryContext& ctx, Expr x);

// Whether the sign proves x ≥ 0, or x ≤ 0.
constexpr bool AtLeastZero(KnownSign s) {
  return s == KnownSign::Positive || s == KnownSign::NotNegative || s == KnownSign::Zero;
}
constexpr bool AtMostZero(KnownSign s) {
  return s == KnownSign::Negative || s == KnownSign::NotPositive || s == KnownSign::Zero;
}

}  // namespace ng
