#include "ng/numeric/eval_numeric.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "df/airy.h"
#include "df/elementary.h"
#include "ng/numeric/complex_elementary.h"
#include "ng/numeric/eval_numeric_kinds.h"
#include "ng/run/memory_context.h"
#include "ng/simplify/inspect.h"
#include "ng/store/builtin_symbols.h"
#include "ng/store/num_quotient.h"
#include "ng/store/symbol_code.h"
#include "ng/symbols/constant_symbols.h"
#include "ng/units/known_dimension.h"
#include "ng/values/elementwise.h"

namespace ng {

namespace {

using df::Complex;
using df::Real;

const Unit& emptyUnit() {
  static const Unit u = EmptyUnit();
  return u;
}

// The Airy functions have no complex form: such a sample is undefined.
Complex noComplexForm(Complex, bool* flag) {
  *flag = true;
  return df::NaN_C;
}

class evaluator {
 public:
  evaluator(MemoryContext& run, int n, NumericException& F)
      : run_(run), n_(n), F_(F), undefined_(&F.NotAvailable) {}

  OptNumeric eval(Expr x, const NumericBindings& B, NumericCache* C) {
    if (C) {
      if (const OptNumeric* hit = C->Read(x)) return *hit;
    }
    OptNumeric v = dispatch(x, B, C);
    if (C) C->Write(x, v);
    return v;
  }

  std::pair<std::int32_t, bool> single(Expr x, const NumericBindings& B, NumericCache* C) {
    if (x.Type == ExprType::Integer) return {x.Value, true};
    return getSingleInt32(scalarL(eval(x, B, C), &emptyUnit(), F_, n_));
  }

 private:
  OptNumeric dispatch(Expr x, const NumericBindings& B, NumericCache* C) {
    switch (x.Type) {
      case ExprType::Integer:
        return integer(x.Value);
      case ExprType::Symbol:
        return symbol(x.Value, B);
      case ExprType::Add:
        return sum(x, B, C);
      case ExprType::Mul:
        return product(x, B, C);
      case ExprType::Div:
        return quotient(x, B, C);
      case ExprType::Pow:
        return power(x, B, C);
      case ExprType::Log:
        return logarithm(x, B, C);
      case ExprType::Sin:
        return realFunction(x, B, C, df::Sin, SinC);
      case ExprType::Cos:
        return realFunction(x, B, C, df::Cos, CosC);
      case ExprType::Tan:
        return realFunction(x, B, C, df::Tan, TanC);
      case ExprType::Asin:
        return realFunction(x, B, C, df::Asin, AsinC);
      case ExprType::Acos:
        return realFunction(x, B, C, df::Acos, AcosC);
      case ExprType::Atan:
        return realFunction(x, B, C, df::Atan, AtanC);
      case ExprType::Ai:
        return realFunction(x, B, C, df::Ai, noComplexForm);
      case ExprType::Bi:
        return realFunction(x, B, C, df::Bi, noComplexForm);
      case ExprType::AiDiff:
        return realFunction(x, B, C, df::AiDiff, noComplexForm);
      case ExprType::BiDiff:
        return realFunction(x, B, C, df::BiDiff, noComplexForm);
      case ExprType::Abs: {
        const OptNumeric v = operand(x, B, C);
        return scalar(unitOf(v), applyRr1(df::AbsC, scalarL(v, nullptr, F_, n_), undefined_, n_));
      }
      case ExprType::Arg: {
        const OptNumeric v = operand(x, B, C);
        return scalar(emptyUnit(), applyRr1(df::Arg, scalarL(v, nullptr, F_, n_), undefined_, n_));
      }
      case ExprType::Real: {
        const OptNumeric v = operand(x, B, C);
        return scalar(unitOf(v), applyRr1F(df::Re, scalarL(v, nullptr, F_, n_), n_));
      }
      case ExprType::Imag: {
        const OptNumeric v = operand(x, B, C);
        return scalar(unitOf(v), applyRr1F(df::Im, scalarL(v, nullptr, F_, n_), n_));
      }
      case ExprType::Conj: {
        const OptNumeric v = operand(x, B, C);
        return scalar(unitOf(v), apply1F(df::Conj, scalarL(v, nullptr, F_, n_), n_));
      }
      case ExprType::Cexp:
        return scalar(emptyUnit(),
                      apply1(df::ExpC, dimensionless(operandExpr(x), B, C), undefined_, n_));
      case ExprType::Clog:
        return scalar(emptyUnit(),
                      apply1(df::LogC, dimensionless(operandExpr(x), B, C), undefined_, n_));
      case ExprType::Subst:
      case ExprType::Sum:
      case ExprType::Prod:
      case ExprType::Int4:
      case ExprType::Int3r:
      case ExprType::Int3l:
      case ExprType::Int2:
        return evalBinderN(run_, x, B, C, n_, F_);
      case ExprType::Mat:
      case ExprType::SclMul:
      case ExprType::MatMul:
      case ExprType::MatAdd:
      case ExprType::MatPow:
      case ExprType::Det:
      case ExprType::Tr:
      case ExprType::Hrm:
      case ExprType::Norm:
      case ExprType::Dot:
      case ExprType::Crs:
        return evalMatrixN(run_, x, B, C, n_, F_);
      default:
        // Function symbols, limits, derivatives and the del operators have
        // no numeric value.
        return notAvailable();
    }
  }

  OptNumeric notAvailable() {
    F_.NotAvailable = true;
    return std::nullopt;
  }

  // A scalar value of the n samples; an absent list gives no value.
  OptNumeric scalar(Unit unit, ComplexList list) const {
    if (!list) return std::nullopt;
    util::Assert(list.size() == n_, "");
    return Numeric::Scalar(std::move(unit), std::move(list));
  }

  static Unit unitOf(const OptNumeric& v) { return v ? v->Unit : Unit(); }

  Expr operandExpr(Expr x) const { return run_->Take1(x); }
  OptNumeric operand(Expr x, const NumericBindings& B, NumericCache* C) {
    return eval(operandExpr(x), B, C);
  }
  // The scalar samples of x in the empty unit (flag 1 for a dimension).
  ComplexList dimensionless(Expr x, const NumericBindings& B, NumericCache* C) {
    return scalarL(eval(x, B, C), &emptyUnit(), F_, n_);
  }

  // --- Leaves -----------------------------------------------------------------

  OptNumeric integer(std::int32_t k) const {
    util::Assert(k != std::numeric_limits<std::int32_t>::min(), "invalid argument");
    // No unit is fixed for 0: it adds to a value of any unit.
    return Numeric::Scalar(k == 0 ? Unit() : emptyUnit(),
                           ComplexList::Filled(n_, df::Number(k).Complex()));
  }

  OptNumeric symbol(std::int32_t code, const NumericBindings& B) {
    if (const OptNumeric* bound = B.Lookup(code)) {
      util::Assert(!*bound || !(*bound)->Exception.Any(), "");
      return *bound;
    }
    if (IsBuiltinSymbol(code)) {
      const auto& constants = ConstantSymbolValues();
      const auto it = constants.find(code);
      util::Assert(it != constants.end(), "");
      return Numeric::Scalar(emptyUnit(), ComplexList::Filled(n_, it->second));
    }
    if (IsQuantitySymbol(code)) {
      const auto& quantities = run_.symbolContext().numericContext().quantitySymbolValue;
      const auto it = quantities.find(code);
      util::Assert(it != quantities.end(), "");
      return Numeric::Scalar(it->second.Unit, ComplexList::Filled(n_, it->second.Value));
    }
    const auto it = run_.defsN.find(code);
    if (it == run_.defsN.end() || it->second.Exception.Any()) return notAvailable();
    return repeated(it->second);
  }

  // A stored one-sample value as n samples.
  OptNumeric repeated(const Numeric& v) const {
    if (n_ == 1) return v;
    Numeric out = v;
    const int g = v.Group();
    util::Assert(v.Value.size() == g, "");
    ComplexListBuilder b(n_ * g);
    for (int s = 0; s < n_; ++s) {
      for (int j = 0; j < g; ++j) b[s * g + j] = v.Value[j];
    }
    out.Value = std::move(b).Done();
    return out;
  }

  // --- Arithmetic -------------------------------------------------------------

  // The first term that has a unit fixes it (terms before it are 0, which
  // fixes none); every later term is converted to it and added. A failed
  // term leaves NaN (its flag set) and the sum its value.
  OptNumeric sum(Expr x, const NumericBindings& B, NumericCache* C) {
    const ExprList terms = run_->List(x);
    ComplexListBuilder acc(n_);
    Unit unit;
    for (int k = 0; k < terms.size(); ++k) {
      const OptNumeric v = eval(terms[k], B, C);
      if (k == 0) {
        unit = unitOf(v);
        if (const ComplexList l = scalarL(v, nullptr, F_, n_)) copy(l, acc);
        continue;
      }
      if (!unit && v) unit = v->Unit;
      const ComplexList l = scalarL(v, &unit, F_, n_);
      writeApply2(acc.Span(), df::AddC, acc.data(), l ? l.data() : nullptr, undefined_, n_);
    }
    return Numeric::Scalar(std::move(unit), std::move(acc).Done());
  }

  // Factors multiplied in order, units multiplied; the first factor's values
  // are taken as they are (1 × x is x to the last digit).
  OptNumeric product(Expr x, const NumericBindings& B, NumericCache* C) {
    const ExprList factors = run_->List(x);
    ComplexListBuilder acc(n_);
    Unit unit = emptyUnit();
    for (int k = 0; k < factors.size(); ++k) {
      const OptNumeric v = eval(factors[k], B, C);
      const ComplexList l = scalarL(v, nullptr, F_, n_);
      if (k == 0) {
        if (l) {
          copy(l, acc);
        } else {
          for (Complex& z : acc.Span()) z = df::NaN_C;
        }
      } else {
        writeApply2(acc.Span(), df::MulC, acc.data(), l ? l.data() : nullptr, undefined_, n_);
      }
      unit = UnitMultiply(unit, unitOf(v), &F_.UnitInvalid);
    }
    return Numeric::Scalar(std::move(unit), std::move(acc).Done());
  }

  OptNumeric quotient(Expr x, const NumericBindings& B, NumericCache* C) {
    const auto [a, b] = run_->Take2(x);
    const OptNumeric num = eval(a, B, C);
    const OptNumeric den = eval(b, B, C);
    const ComplexList values = apply2(df::DivC, scalarL(num, nullptr, F_, n_),
                                      scalarL(den, nullptr, F_, n_), undefined_, n_);
    return scalar(reciprocalUnit(unitOf(num), den), values);
  }

  // The unit of a value divided by den. A denominator without a unit is the
  // literal 0 (or a value that failed): the quotient has no value, which is
  // not a unit error.
  Unit reciprocalUnit(const Unit& numerator, const OptNumeric& den) {
    const Unit d = unitOf(den);
    if (!d) {
      F_.NotAvailable = true;
      return Unit();
    }
    return UnitMultiply(numerator, UnitReciprocal(d, &F_.UnitInvalid), &F_.UnitInvalid);
  }

  OptNumeric power(Expr x, const NumericBindings& B, NumericCache* C) {
    const auto [base, exponent] = run_->Take2(x);
    // e^x by the exponential, also for an integer x: e rounded to 34 digits
    // and raised to the power would carry its rounding x times over.
    if (base.Type == ExprType::Symbol && base.Value == kSymE) {
      return scalar(emptyUnit(),
                    applyRC1(df::Exp, df::ExpC, dimensionless(exponent, B, C), undefined_, n_));
    }
    if (const auto [k, ok] = single(exponent, B, C); ok) {
      const OptNumeric v = eval(base, B, C);
      // A negative power of 0 is a division by 0, as in quotient.
      if (k < 0 && v && !v->Unit) F_.NotAvailable = true;
      return scalar(UnitPower(unitOf(v), IntF(k), &F_.UnitInvalid),
                    apply1T(df::PowNC, scalarL(v, nullptr, F_, n_), k, undefined_, n_));
    }
    if (const NumQuotient f = unDivNum(run_.Mem(), exponent); f.Ok) {
      const OptNumeric v = eval(base, B, C);
      // Reduced, so that the denominator is positive as the real power needs.
      const Frac64 r = ReduceF(f.P, f.Q);
      const auto [p, q] = Unpack(r);
      const Complex w = df::Div(df::Number(p), df::Number(q), nullptr).Complex();
      const ComplexList values =
          applyRC1([p = p, q = q](Real b, bool* flag) { return df::PowF(b, p, q, flag); },
                   [&w](Complex z, bool* flag) { return df::PowC(z, w, flag); },
                   scalarL(v, nullptr, F_, n_), undefined_, n_);
      return scalar(UnitPower(unitOf(v), r, &F_.UnitInvalid), values);
    }
    const ComplexList w = dimensionless(exponent, B, C);
    const ComplexList z = dimensionless(base, B, C);
    return scalar(emptyUnit(), apply2(df::PowC, z, w, undefined_, n_));
  }

  // ln x, or ln x / ln b for another base b.
  OptNumeric logarithm(Expr x, const NumericBindings& B, NumericCache* C) {
    const auto [base, argument] = run_->Take2(x);
    const ComplexList l = naturalLog(argument, B, C);
    if (base.Type == ExprType::Symbol && base.Value == kSymE) return scalar(emptyUnit(), l);
    const ComplexList lb = naturalLog(base, B, C);
    return scalar(emptyUnit(), apply2(df::DivC, l, lb, undefined_, n_));
  }
  ComplexList naturalLog(Expr x, const NumericBindings& B, NumericCache* C) {
    return applyRC1(df::Log, df::LogC, dimensionless(x, B, C), undefined_, n_);
  }

  // A real function of a dimensionless operand; samples with an imaginary
  // part take the function's complex form.
  template <class F, class G>
  OptNumeric realFunction(Expr x, const NumericBindings& B, NumericCache* C, F f, G g) {
    return scalar(emptyUnit(), applyRC1(f, g, dimensionless(operandExpr(x), B, C), undefined_, n_));
  }

  static void copy(const ComplexList& from, ComplexListBuilder& to) {
    std::copy(from.begin(), from.begin() + to.size(), to.data());
  }

  MemoryContext& run_;
  const int n_;
  NumericException& F_;
  bool* const undefined_;
};

}  // namespace

OptNumeric evalN(MemoryContext& run, Expr x, const NumericBindings& bindings, NumericCache* C,
                 int n, NumericException& F) {
  util::Assert(n >= 1, "invalid argument");
  return evaluator(run, n, F).eval(x, bindings, C);
}

std::pair<std::int32_t, bool> singleInt32(MemoryContext& run, Expr x,
                                          const NumericBindings& bindings, NumericCache* C, int n,
                                          NumericException& F) {
  util::Assert(n >= 1, "invalid argument");
  return evaluator(run, n, F).single(x, bindings, C);
}

Numeric EvalN2(MemoryContext& run, Expr x, const NumericBindings& bindings, int n) {
  NumericCache cache;
  NumericException F;
  const OptNumeric v = evalN(run, x, bindings, &cache, n, F);
  if (!v) {
    util::Assert(F.Any(), "");
    Numeric failed;
    failed.Exception = F;
    return failed;
  }
  Unit unit = UnitDeflate(v->Unit, &F.UnitInvalid);
  ComplexList list = conv(v, unit, F);
  return Numeric{v->GroupSize, v->RowSize, std::move(unit), std::move(list), F};
}

namespace {

// The range of a numeric value's shape: its preset when that has the shape.
Range valueRange(const Numeric& v, Range preset) {
  const bool real = std::all_of(v.Value.begin(), v.Value.end(),
                                [](const Complex& z) { return z.Y.ExactlyZero(); });
  const Range element = real ? kRangeReal : kRangeComplex;
  if (v.Group() == 1) return preset.IsMatrix() ? element : preset;
  const int cols = v.RowSize, rows = v.Group() / v.RowSize;
  if (preset.IsMatrix() && preset.Rows() == rows && preset.Cols() == cols) return preset;
  return Matrix(element, rows, cols);
}

// Range inference takes a symbol's shape from its presets. A defined symbol
// whose value has another shape (a name without the matrix prefix defined as
// a matrix) is checked with its value's shape instead, so that it passes or
// fails as the same value written inline does; none when every shape fits.
std::optional<RangeInfo> definedShapes(MemoryContext& run) {
  std::optional<RangeInfo> info;
  for (const auto& [code, v] : run.defsN) {
    if (v.Exception.Any()) continue;
    const Range preset = inferRange(run, Expr::Symbol(code));
    const Range own = valueRange(v, preset);
    if (own == preset) continue;
    if (!info) info = run.symbolContext().rangeInfo();
    info->symbolRange[code] = own;
  }
  return info;
}

// The code the exact path gives for the domain errors that range inference
// finds too: a division by zero is code 3 whichever way it is asked.
std::optional<ErrorType> exactPathCode(RangeErrorType type) {
  switch (type) {
    case RangeErrorType::DivisionByZero:
      return ErrorType::DivisionByZero;
    case RangeErrorType::EvenRootOfNegative:
      return ErrorType::EvenRootOfNegative;
    case RangeErrorType::NonIntegerPowerOfNegative:
      return ErrorType::NonIntegerPowerOfNegative;
    case RangeErrorType::LogBaseZero:
      return ErrorType::LogBaseZero;
    case RangeErrorType::LogOfZero:
      return ErrorType::LogOfZero;
    case RangeErrorType::LogOfNegative:
      return ErrorType::LogOfNonPositive;
    default:
      return std::nullopt;
  }
}

}  // namespace

Numeric EvalN(MemoryContext& run, Expr x) {
  // Ranges that contradict each other fail the evaluation (code 37), domain
  // errors with their own codes.
  const std::optional<RangeInfo> shapes = definedShapes(run);
  try {
    assertRangeConsistent(run, x, shapes ? &*shapes : nullptr);
  } catch (const RangeInconsistency& e) {
    const std::optional<ErrorType> code = exactPathCode(e.Detail.Type);
    if (!code) throw;
    if (QuotedCount(*code) == 0) run.Error(*code);
    run.Error1(*code, x);
  }
  return EvalN2(run, x, NumericBindings(), 1);
}

}  // namespace ng
