#pragma once
// The grammar of the simplifier's pattern texts ("a sqrt(3)/2",
// "(a sqrt(6) + b sqrt(2)) / 4"): short formulas over integer literals, the
// pattern constants a to j and the variable placeholder x, read into engine
// expressions of one run. The texts are literals of the program, so a text
// that does not parse is a programming error of the caller.
//
//   expression := term { "+" term }          AddL of the terms
//   term       := product [ "/" product ]    the run's quotient
//   product    := factor { factor }          MulL of the factors
//   factor     := atom [ "^" atom ]          a raw power
//   atom       := name "(" expression ")"    name: sqrt sin log exp cos
//               | "x" | [a-j] | [1-9][0-9]* | "(" expression ")"
//
// Blanks may follow every token. There is no subtraction, no unary minus and
// no literal 0: signs are left to constants that match 1 or -1. Once "+",
// "/", "^" or the "(" of a group has been read, a failure of what follows is
// final; a function name that is not followed by a well-formed argument is
// read again as the start of the other alternatives (the "e" of "exp(" as
// the constant e).

#include <cstdint>

#include "ng/run/memory_context.h"
#include "ng/store/expr.h"
#include "util/parser.h"

namespace ng {

// The symbol of pattern constant 0 to 9 (a to j); another letter is a
// programming error ("invalid argument").
Expr patternConstant(char letter);
// The index 0 to 9 of a pattern constant symbol, or -1 for any other node.
int patternConstantIndex(Expr x);

// The message of a product without a factor.
inline constexpr const char* kPatternEmptyProduct = "unable to proceed: empty or invalid";

// The parser of pattern texts for one run: every node it builds is appended
// to that run's arena, through its canonical constructors where the grammar
// says so (the result is not simplified). The parser keeps a reference to
// the run and must not outlive it.
util::Parser<Expr> createPatternStringParser(MemoryContext& ctx);

}  // namespace ng
