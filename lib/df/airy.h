#pragma once
// The Airy functions Ai and Bi and their first derivatives, computed by the
// kelvo library in double-double arithmetic (about 32 digits). Values cross
// to kelvo and back as decimal text, so no digit is lost to binary rounding
// beyond kelvo's own precision.
//
// A NaN or infinite argument gives NaN without the flag; a NaN from kelvo, or
// a result beyond the decimal range, sets it; infinite results (Bi of a large
// argument) pass as infinities without the flag.

#include "df/real.h"

namespace df {

Real Ai(Real x, bool* flag);
Real Bi(Real x, bool* flag);
Real AiDiff(Real x, bool* flag);  // Ai′
Real BiDiff(Real x, bool* flag);  // Bi′

}  // namespace df
