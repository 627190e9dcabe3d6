#include "ng/numeric/number_value.h"

#include "ng/analysis/inspect.h"
#include "ng/numeric/eval_numeric.h"
#include "ng/symbols/symbol_code.h"

namespace ng {

namespace {

// Whether x holds no symbol but constants and quantities: the values of
// those are fixed, any other (a variable with a numeric definition among
// them) may stand for a bound variable here.
bool isNumber(MemoryContext& ctx, Expr x) {
  const DepSet deps = runDeps(ctx, x);
  if (!deps.Keys.Empty()) return false;
  for (const std::int32_t code : deps.Symbols) {
    if (!IsBuiltinSymbol(code) && !IsQuantitySymbol(code)) return false;
  }
  return true;
}

}  // namespace

std::optional<df::Complex> ValueOfNumber(MemoryContext& ctx, Expr x) {
  if (!isNumber(ctx, x)) return std::nullopt;
  const Numeric v = EvalN2(ctx, x, NumericBindings(), 1);
  if (v.Exception.Any() || !v.Value || v.Value.size() != 1) return std::nullopt;
  const df::Complex z = v.Value[0];
  if (!z.Good()) return std::nullopt;
  return z;
}

std::optional<df::Real> RealValueOfNumber(MemoryContext& ctx, Expr x) {
  const std::optional<df::Complex> z = ValueOfNumber(ctx, x);
  return z ? z->ExactlyReal() : std::nullopt;
}

int SignOfNumber(MemoryContext& ctx, Expr x) {
  const std::optional<df::Real> v = RealValueOfNumber(ctx, x);
  if (!v) return 0;
  bool flag = false;
  static const df::Real kNearZero = df::Number(1).ScaleShift(-20, &flag);
  if (!df::Less(kNearZero, df::Abs(*v))) return 0;
  return v->Sign();
}

}  // namespace ng
