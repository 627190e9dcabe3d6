#pragma once
// Questions the simplifier and the evaluator ask about an expression within
// one run: does it depend on a variable, which of its factors are independent
// of one, what are its range, sign and parity, how it splits into a real and
// an imaginary part. They read the run's symbol table and keep dependency
// sets in the run's cache.

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ng/analysis/dependencies.h"
#include "ng/analysis/range_inference.h"
#include "ng/run/cache.h"
#include "ng/run/error.h"
#include "ng/run/memory_context.h"
#include "ng/store/expr.h"
#include "ng/symbols/range.h"
#include "ng/units/dimension.h"

namespace ng {

// The dependency set of x through the run's cache.
DepSet runDeps(MemoryContext& ctx, Expr x);

// Whether x depends on the symbol: sym among its symbols, or sym's key among
// the keys its presets reach. The code 0 is a programming error ("invalid
// argument").
bool dependent(MemoryContext& ctx, Expr x, std::int32_t sym);
inline bool constant(MemoryContext& ctx, Expr x, std::int32_t sym) {
  return !dependent(ctx, x, sym);
}
// Whether the indexed symbol name(a1..a_arity) depends on sym.
bool dependentN(MemoryContext& ctx, SymbolName32 name, int arity, std::int32_t sym);
// Whether x may depend on some symbol of that name: the name with any
// subscripts, or its indexed form of that arity.
bool possiblyDependent(MemoryContext& ctx, Expr x, SymbolName32 name, int arity);

// A list split in two, each part in the list's order.
struct FactorSplit {
  std::vector<Expr> Independent;
  std::vector<Expr> Dependent;
};
FactorSplit separateIndependent(MemoryContext& ctx, std::span<const Expr> list, std::int32_t sym);
// Split by possiblyDependent: the certainly independent ones first.
FactorSplit separateCertainlyIndependent(MemoryContext& ctx, std::span<const Expr> list,
                                         SymbolName32 name, int arity);
// The same over the factors of x (the numerator's, then the reciprocals of
// the denominator's): 3xy/z over x gives [3, y, 1/z] and [x].
FactorSplit extractIndependent(MemoryContext& ctx, Expr x, std::int32_t sym);
FactorSplit extractCertainlyIndependent(MemoryContext& ctx, Expr x, SymbolName32 name, int arity);

// The dimension of the symbol under the presets; dimensionless when none.
Dimension dimVar(MemoryContext& ctx, std::int32_t sym);

// Range inference under the symbol table's ranges: without caches and
// dropping errors, or through the given cache (read and written).
Range inferRange(MemoryContext& ctx, Expr x);
Range inferRange2(MemoryContext& ctx, Expr x, Cache<Range>& cache);

// The failure of assertRangeConsistent: an engine error (RangeInconsistent,
// quoting the expression) that ends the one evaluation, with the range error
// found and the text "range error: <code>\n<debug text>".
class RangeInconsistency : public Error {
 public:
  RangeInconsistency(ng::Expr x, RangeError detail, std::string text)
      : Error(ErrorType::RangeInconsistent, x), Detail(std::move(detail)), text_(std::move(text)) {}
  const char* what() const noexcept override { return text_.c_str(); }

  RangeError Detail;

 private:
  std::string text_;
};

// The check after an evaluation that its result's ranges agree; throws
// RangeInconsistency when range inference records an error. Variables take
// their ranges from the given info, by default the symbol table's.
void assertRangeConsistent(MemoryContext& ctx, Expr x, const RangeInfo* info = nullptr);

// -1, 0 (zero or not known) or +1.
int inferSign(MemoryContext& ctx, Expr x);
// 0 even, 1 odd, 2 undecided.
int inferParity(MemoryContext& ctx, Expr x);

// x as Real + i Imag with both parts real, read term by term: each term is
// real, or exactly one of its numerator factors is i and the rest is real.
// Results are kept in the run's realImagCache. Not ok (and both parts 0) when
// a term does not split so.
struct RealImag {
  Expr Real;
  Expr Imag;
  bool Ok = false;
};
RealImag separateRealImag(MemoryContext& ctx, Expr x);

// (rows, cols) of a matrix literal from its shape, of anything else from its
// range; a range that is not a matrix is a programming error ("invalid
// argument").
std::pair<int, int> Size2(MemoryContext& ctx, Expr x);

}  // namespace ng
