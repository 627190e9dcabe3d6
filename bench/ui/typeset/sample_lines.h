#pragma once
// Worksheet lines of the sizes the benchmarks need: sums of terms of ten
// kinds (powers with subscripts, fractions of functions and roots,
// quantities with units, derivatives, user functions, big operators, norms,
// matrices), numbered so that lines of different seeds differ.

#include "ui/expr/expr.h"

namespace benchui {

// A sum of `terms` terms, the first of kind `seed` mod 10.
ui::ExprP sampleLine(int terms, int seed);

}  // namespace benchui
