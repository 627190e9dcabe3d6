// Numeric evaluation of the nodes that bind a variable: a substitution binds
// it to a value, a finite sum or product to each integer of its range (one
// sample at a time), an integral hands its integrand to numeric integration.

#include <cstdint>
#include <limits>

#include "ng/numeric/eval_numeric_kinds.h"
#include "ng/numeric/integral_numeric.h"
#include "ng/run/memory_context.h"
#include "ng/store/frac64.h"
#include "util/panic.h"

namespace ng {

namespace {

using df::Complex;

const Unit& noUnit() {
  static const Unit u = EmptyUnit();
  return u;
}

OptNumeric notAvailable(NumericException& F) {
  F.NotAvailable = true;
  return std::nullopt;
}

OptNumeric substitution(MemoryContext& run, Expr x, const NumericBindings& B, NumericCache* C,
                        int n, NumericException& F) {
  const auto [variable, value, body] = run->Take3(x);
  if (variable.Type != ExprType::Symbol) return notAvailable(F);
  const OptNumeric v = evalN(run, value, B, C, n, F);
  NumericCache fresh;
  return evalN(run, body, B.Inserted(variable.Value, v), &fresh, n, F);
}

// Sample m of every binding: the same shape and unit over the part of the
// list that belongs to it (shared, not copied).
NumericBindings sampleOf(const NumericBindings& B, int m) {
  NumericBindings out;
  for (const auto& [symbol, value] : B) {
    if (!value || !value->Value) {
      out = out.Inserted(symbol, value);
      continue;
    }
    const int g = value->Group();
    out = out.Inserted(
        symbol,
        Numeric{value->GroupSize, value->RowSize, value->Unit, value->Value.Slice(m * g, g), {}});
  }
  return out;
}

// Every factor of a product carries the unit of the first: the product
// carries it to the power of the count (a count beyond 32 bits only with
// the empty unit).
Unit productUnit(const Unit& u, std::int64_t count, NumericException& F) {
  if (count <= std::numeric_limits<std::int32_t>::max()) {
    return UnitPower(u, IntF(static_cast<std::int32_t>(count)), &F.UnitInvalid);
  }
  if (u && u->Empty()) return u;
  F.UnitInvalid = true;
  return Unit();
}

// Σ or Π of the body over lower..upper, for each sample.
OptNumeric rangeFold(MemoryContext& run, Expr x, const NumericBindings& B, NumericCache* C, int n,
                     NumericException& F) {
  const bool isSum = x.Type == ExprType::Sum;
  const auto [index, first, last, body] = run->Take4(x);
  if (index.Type != ExprType::Symbol) return notAvailable(F);
  const auto [lower, lowerOk] = singleInt32(run, first, B, C, n, F);
  if (!lowerOk) return notAvailable(F);
  const auto [upper, upperOk] = singleInt32(run, last, B, C, n, F);
  if (!upperOk) return notAvailable(F);

  const Complex neutral = isSum ? df::ZeroC : df::OneC;
  if (upper < lower) {
    return Numeric::Scalar(isSum ? Unit() : noUnit(), ComplexList::Filled(n, neutral));
  }
  util::Assert(lower != std::numeric_limits<std::int32_t>::min(), "invalid argument");

  ComplexListBuilder result(n);
  UnitCell unit;
  bool* undefined = &F.NotAvailable;
  for (int m = 0; m < n; ++m) {
    const NumericBindings Bm = n == 1 ? B : sampleOf(B, m);
    Complex acc = neutral;
    for (std::int64_t k = lower; k <= upper; ++k) {
      const Numeric kv = Numeric::Scalar(
          noUnit(), ComplexList::Filled(1, df::Number(static_cast<std::int32_t>(k)).Complex()));
      NumericCache fresh;
      const OptNumeric term = evalN(run, body, Bm.Inserted(index.Value, kv), &fresh, 1, F);
      const ComplexList l = scalarL2(term, unit, F, 1);
      // A term without a scalar value (failed, of another dimension, or a
      // matrix) leaves the whole node without one.
      if (!l) return notAvailable(F);
      acc = isSum ? df::AddC(acc, l[0], undefined) : df::MulC(acc, l[0], undefined);
    }
    result[m] = acc;
  }
  Unit u = unit ? *unit : Unit();
  if (!isSum) u = productUnit(u, std::int64_t{upper} - lower + 1, F);
  return Numeric::Scalar(std::move(u), std::move(result).Done());
}

OptNumeric integral(MemoryContext& run, Expr x, const NumericBindings& B, NumericCache* C, int n,
                    NumericException& F) {
  if (!run.opt().NumericIntegralEnabled) return notAvailable(F);
  const IntParts p = run->TakeInt(x);
  if (p.Variable.Type != ExprType::Symbol) return notAvailable(F);
  OptNumeric lower, upper;
  if (p.Lower) lower = evalN(run, *p.Lower, B, C, n, F);
  if (p.Upper) upper = evalN(run, *p.Upper, B, C, n, F);
  return integralN(run, p.Integrand, p.Variable.Value, p.Lower ? &lower : nullptr,
                   p.Upper ? &upper : nullptr, B, n, F);
}

}  // namespace

OptNumeric evalBinderN(MemoryContext& run, Expr x, const NumericBindings& B, NumericCache* C, int n,
                       NumericException& F) {
  switch (x.Type) {
    case ExprType::Subst:
      return substitution(run, x, B, C, n, F);
    case ExprType::Sum:
    case ExprType::Prod:
      return rangeFold(run, x, B, C, n, F);
    case ExprType::Int4:
    case ExprType::Int3r:
    case ExprType::Int3l:
    case ExprType::Int2:
      return integral(run, x, B, C, n, F);
    default:
      util::Panic("invalid argument");
  }
}

}  // namespace ng
