#pragma once
// The minors of a matrix of polynomials (ng/linalg/atom_polynomial.h) over
// consecutive rows, each expanded from the minors of one row fewer and
// shared among all that need it: 2^n minors at most, no division made.

#include <vector>

#include "ng/eval/memory_context.h"
#include "ng/linalg/atom_polynomial.h"

namespace ng {

// minors[S], S a set of columns (bit j for column j) of at most `largest`
// columns: the minor of those columns and of the last |S| rows (`fromTop`
// false) or of the first |S| rows (`fromTop` true). With `keepAll` false
// only the minors of `largest` columns are left, the others emptied as soon
// as they are used. A minor of more terms than a sum holds fails with
// error 1.
std::vector<AtomPolynomial> atomMinors(MemoryContext& run, const AtomMatrix& a, int largest,
                                       bool fromTop, bool keepAll);

}  // namespace ng
