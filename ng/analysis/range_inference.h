#pragma once
// Range inference: the number domain of any expression, computed bottom-up,
// together with the first domain error found on the way (the logarithm of a
// negative number, a product of matrices of the wrong sizes, a limit point
// outside its variable's range, ...). Domain errors never throw: the failing
// node gets the invalid range 0, the first error is kept in the caller's
// record, and inference goes on in the parents. Variables take their ranges
// from the symbol table's RangeInfo.
//
// Operands are inferred left to right, each before the node's own tests.
// Where a node tests some operands before it needs the next (the binding
// kinds), an operand after a failed test is not visited.

#include <cstdint>
#include <utility>
#include <vector>

#include "ng/run/cache.h"
#include "ng/store/expr.h"
#include "ng/store/memory.h"
#include "ng/symbols/range.h"
#include "ng/symbols/symbol_context.h"

namespace ng {

// The messages for these codes belong to the compiler, which raises 27 and
// 46 to 51 itself.
enum class RangeErrorType : std::int32_t {
  None = 0,
  ScalarForMatrix = 1,
  NotSquare = 2,
  MatMulShape = 3,
  MatAddShape = 4,
  MatPowNotInteger = 5,
  MatrixPlusScalar = 6,
  NotVector = 7,
  ComplexVector = 8,
  DotLength = 9,
  NotThreeVector = 10,
  MatrixElementNotScalar = 11,
  MatrixForScalar = 12,
  IntegralOfMatrix = 13,
  DivisionByZero = 14,
  ComplexExponent = 15,
  ComplexBaseRealExponent = 16,
  EvenRootOfNegative = 17,
  NonIntegerPowerOfNegative = 18,
  LogBaseComplex = 19,
  LogBaseZero = 20,
  LogBaseNegative = 21,
  LogOfComplex = 22,
  LogOfZero = 23,
  LogOfNegative = 24,
  TrigOfComplex = 25,
  InverseTrigOfComplex = 26,
  RhsOutsideLhs = 27,
  SubstOutsideRange = 28,
  LimitIntegerVariable = 29,
  OneSidedLimitComplex = 30,
  LimitPointOutsideRange = 31,
  OneSidedZeroAgainstSign = 32,
  LimitInfinityAgainstSign = 33,
  IntegrationVariableNotReal = 34,
  LowerEndOutsideRange = 35,
  UpperEndOutsideRange = 36,
  InfiniteLowerEndPositive = 37,
  InfiniteUpperEndNegative = 38,
  SubscriptNotInteger = 39,
  IndexNotInteger = 40,
  BoundNotInteger = 41,
  FirstOutsideIndexRange = 42,
  LastOutsideIndexRange = 43,
  DiffOrderNotInteger = 44,
  AiryOfComplex = 45,
};

struct RangeErrorSource {
  ng::Expr Expr;
  ng::Range Range;
};

// The first error of an inference; None while there is none.
struct RangeError {
  RangeErrorType Type = RangeErrorType::None;
  std::vector<RangeErrorSource> SrcList;

  bool Failed() const { return Type != RangeErrorType::None; }
};

// The range of x. A read cache hit returns the stored range at once. With a
// write cache, every node visited stores its range, 0 for a node that failed,
// on every exit (an exception included), so a later inference from that cache
// returns 0 without recording the error again. Without a record, errors are
// dropped. The same cache may serve for reading and writing.
Range InferRange(Expr x, const Memory& m, const RangeInfo& info, const Cache<Range>* readCache,
                 Cache<Range>* writeCache, RangeError* err);

// The range of the symbol with this code, as inference gives it for a symbol
// leaf: the invalid range for code 0.
Range SymbolRange(std::int32_t code, const RangeInfo& info);

// The product and the sum of two scalar ranges; an operand that is not a
// valid scalar records MatrixForScalar (when err is given) and gives 0.
Range mulR(Range a, Range b, RangeError* err);
Range addR(Range a, Range b, RangeError* err);
// The range inference gives a power b^e and a quotient n/d from the ranges
// of their operands (e itself is read for a literal exponent), errors
// dropped.
Range powerR(Range rb, Range re, const Memory& m, Expr e);
Range quotientR(Range rn, Range rd);

}  // namespace ng
