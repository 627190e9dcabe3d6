#pragma once
// The display form: an exact result rewritten once, bottom-up, into the form
// shown to the user. Rational coefficients stand in front ((3x)/4 becomes
// 3/4 · x), a negative multiple of a difference takes its sign inside
// (−2(x − y) becomes 2(y − x)), absolute values and radicals of one product
// are merged where that keeps the value, and a quotient with a sum numerator
// is split over its terms as the run's denominator policy asks.
//
// The rewrite builds raw nodes that the simplifier would undo, so its result
// is never simplified again. A node is rebuilt only when one of its operands
// changed; a result without quotients, radicals, absolute values and negative
// multiples of sums comes back as the same node. Only the numerator of a
// quotient (distributed) and the terms of a split quotient are simplified.
//
// Failures: ErrorType::IntegerOverflow when a denominator folded into a
// square root overflows, and whatever the canonical constructors and the
// simplifier raise while a quotient is split.

#include <span>
#include <utility>
#include <vector>

#include "ng/run/memory_context.h"
#include "ng/store/expr.h"

namespace ng {

// The display form of x and all its operands.
Expr Display(MemoryContext& ctx, Expr x);

// The display form of x under its enclosing node p (the node of which x is
// an operand, as it was before its operands were rewritten; the integer 0 at
// the top). Only whether p is a quotient matters.
Expr displayR(MemoryContext& ctx, Expr x, Expr p);
// The display step of the node x alone, its operands already rewritten.
Expr display(MemoryContext& ctx, Expr x, Expr p);

// The terms of a quotient's numerator over its denominator d, each in display
// form, when the denominator policy splits the quotient; otherwise no terms
// and false.
std::pair<std::vector<Expr>, bool> displayDivL(MemoryContext& ctx, std::span<const Expr> terms,
                                               Expr d);
// A quotient that is not split: its absolute values and radicals merged, its
// integer coefficient moved out.
Expr displayDiv(MemoryContext& ctx, Expr x);
// A product: its minus sign moved into its sum factor, and, unless it is the
// numerator or denominator of a quotient (which merges them itself), its
// absolute values and radicals merged.
Expr displayMul(MemoryContext& ctx, Expr x, Expr p);

// n/d with an integer d becomes the product of the sign, the rational number
// |c|/d and n's other factors; a negative coefficient of n over another
// denominator becomes the negation of the quotient. Anything else stays.
Expr separateDivCoeff(MemoryContext& ctx, Expr x);
// c · S · R with a negative integer c, exactly one sum factor S and some term
// of S with a negative coefficient becomes |c| · (−S) · R, every term of S
// negated. Anything else stays.
Expr distributeMinus(MemoryContext& ctx, Expr x);

// mergeAbs(mergeRadicals(x)).
Expr mergeAbsRadicals(MemoryContext& ctx, Expr x);
// Two or more absolute values among the factors of a product or quotient
// become one over the product (or quotient) of their arguments.
Expr mergeAbs(MemoryContext& ctx, Expr x);
// Radicals of one exponent among the factors of a product or quotient
// become one where that keeps the value: any number of known-positive
// radicands, with at most one radicand of unknown sign from the numerator
// (or from either side under an odd root). An integer denominator is first
// folded into a square root of an integer factor when another square root is
// there to merge with.
Expr mergeRadicals(MemoryContext& ctx, Expr x);

}  // namespace ng
