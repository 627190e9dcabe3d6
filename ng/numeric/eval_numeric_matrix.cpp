// Numeric evaluation of the matrix kinds: every sample's matrix is a view
// into a flat list, computed by the numeric linear algebra; only the result
// is copied into a new list.

#include <optional>
#include <utility>
#include <vector>

#include "ng/linalg/numeric_linear_algebra.h"
#include "ng/numeric/eval_numeric_kinds.h"
#include "ng/run/memory_context.h"
#include "ng/store/frac64.h"
#include "ng/values/elementwise.h"
#include "util/panic.h"

namespace ng {

namespace {

using df::Complex;

OptNumeric matrixNotAvailable(NumericException& F) {
  F.NotAvailable = true;
  return std::nullopt;
}

// The view of sample s, none when there are no views.
OptMatrix viewAt(const MatrixViews& views, int s) {
  // Callers pass the result straight to the linear algebra functions, so absent views reach those
  // as an empty optional for each sample.
  if (!views) return std::nullopt;
  return (*views)[s];
}

// One scalar per sample.
OptNumeric scalarValue(Unit unit, const std::vector<Complex>& values) {
  return Numeric::Scalar(std::move(unit), ComplexList::Copy(values));
}

// f(view) for every sample; none as soon as one sample gives no matrix.
template <class F>
MatrixViews perSample(const MatrixViews& views, int n, F&& f) {
  // The results are collected for all samples or not at all: with n = 3 and a failure at s = 1,
  // the matrix already made for s = 0 is dropped and f is not called for s = 2. With absent views
  // f still runs, on an empty optional, and its answer decides.
  std::vector<matrix> out;
  out.reserve(n);
  for (int s = 0; s < n; ++s) {
    OptMatrix r = f(viewAt(views, s));
    if (!r) return std::nullopt;
    out.push_back(*std::move(r));
  }
  return out;
}

// Holds the arguments of one evalMatrixN call so that the cases below need to pass only the
// expression. Operands are evaluated through value and operand, and each case then works sample by
// sample on their views. The members are references and pointers into the caller's objects, so an
// evaluator must not outlive the call that created it.
class matrixEvaluator {
 public:
  matrixEvaluator(MemoryContext& run, const NumericBindings& B, NumericCache* C, int n,
                  NumericException& F)
      : run_(run), B_(B), C_(C), n_(n), F_(F), flag_(&F.NotAvailable) {}

  OptNumeric eval(Expr x) {
    switch (x.Type) {
      case ExprType::Mat:
        return literal(x);
      case ExprType::SclMul:
        return scalarMultiple(x);
      case ExprType::MatMul:
        return product(x);
      case ExprType::MatAdd:
        return sum(x);
      case ExprType::MatPow:
        return power(x);
      case ExprType::Det:
      case ExprType::Tr:
        return squareFunction(x);
      case ExprType::Hrm: {
        // The operand is kept in a named variable so that it stays alive until matrixValue has
        // copied the transposed elements into the new list.
        const MatrixRead a = operand(run_->Take1(x));
        return matrixValue(
            perSample(a.views, n_, [](const OptMatrix& m) { return conjugateTranspose(m); }),
            a.unit, n_);
      }
      case ExprType::Norm: {
        const MatrixRead a = operand(run_->Take1(x));
        std::vector<Complex> out(n_);
        // There is no early return for absent views here: each sample gets an entry, whatever
        // euclidNorm yields for an empty optional, and the operand's unit is kept.
        for (int s = 0; s < n_; ++s) out[s] = euclidNorm(viewAt(a.views, s), flag_).Complex();
        return scalarValue(a.unit, out);
      }
      case ExprType::Dot:
      case ExprType::Crs:
        return pairProduct(x);
      default:
        util::Panic("invalid argument");
    }
  }

 private:
  // No kind handled here binds a variable, so operands see the caller's bindings and can share its
  // cache. The binders, in contrast, start a fresh cache for a body whose bindings differ.
  OptNumeric value(Expr x) { return evalN(run_, x, B_, C_, n_, F_); }
  MatrixRead operand(Expr x) { return matrixL(value(x), n_); }
  // The values of all operands of an n-ary node, in order.
  std::vector<OptNumeric> operandValues(Expr x) {
    const ExprList operands = run_->List(x);
    std::vector<OptNumeric> vs;
    vs.reserve(operands.size());
    for (int k = 0; k < operands.size(); ++k) vs.push_back(value(operands[k]));
    return vs;
  }

  // The elements in row-major order; the first element that has a unit
  // fixes the matrix's unit (a 0 or a failed element before it fixes none),
  // every later one is converted to it. Failed elements are NaN.
  OptNumeric literal(Expr x) {
    // The dimensions may be read with Size2 only from a node whose Size is negative.
    util::Assert(x.Size < 0, "invalid argument");
    const auto [rows, cols] = Memory::Size2(x);
    const int g = rows * cols;
    const ExprList elements = run_->List(x);
    ComplexListBuilder out(n_ * g);
    Unit unit;
    for (int e = 0; e < g; ++e) {
      const OptNumeric v = value(elements[e]);
      ComplexList l;
      if (!unit) {
        l = scalarL(v, nullptr, F_, n_);
        if (v) unit = v->Unit;
      } else {
        l = scalarL(v, &unit, F_, n_);
      }
      // Each sample owns g consecutive entries. In a 2×3 matrix g is 6, so element 4 (second row,
      // second column) of sample 1 lands at index 1 · 6 + 4 = 10.
      for (int s = 0; s < n_; ++s) out[s * g + e] = l ? l[s] : df::NaN_C;
    }
    return Numeric{g, cols, std::move(unit), std::move(out).Done(), {}};
  }

  OptNumeric scalarMultiple(Expr x) {
    const auto [scalarX, matrixX] = run_->Take2(x);
    const OptNumeric sv = value(scalarX);
    const ComplexList sl = scalarL(sv, nullptr, F_, n_);
    const MatrixRead a = operand(matrixX);
    const int g = a.rows * a.cols;
    ComplexListBuilder out(n_ * g);
    for (int s = 0; s < n_; ++s) {
      // A scalar without values becomes NaN for each sample, and so do the elements of a matrix
      // without views below. The result thus keeps the shape of the matrix operand instead of
      // having no value.
      const Complex k = sl ? sl[s] : df::NaN_C;
      for (int e = 0; e < g; ++e) {
        const Complex z = a.views ? (*a.views)[s].elements[e] : df::NaN_C;
        out[s * g + e] = df::MulC(k, z, flag_);
      }
    }
    // A failed scalar has no unit to read, so a null one takes its place.
    Unit unit = UnitMultiply(sv ? sv->Unit : Unit(), a.unit, &F_.UnitInvalid);
    return Numeric{g, a.cols, std::move(unit), std::move(out).Done(), {}};
  }

  OptNumeric product(Expr x) {
    const std::vector<OptNumeric> vs = operandValues(x);
    MatrixRead acc = matrixL(vs[0], n_);
    // The factors are folded from left to right and the row count is that of the first one, so
    // only acc.cols moves on. For (2×3)(3×4)(4×1) it goes 3, 4, 1 and the result is 2×1.
    const int rows = acc.rows;
    for (std::size_t k = 1; k < vs.size(); ++k) {
      const MatrixRead b = matrixL(vs[k], n_);
      // The comparison uses the recorded dimensions and not the views, so a mismatch is reported
      // even if an earlier factor left no views.
      if (acc.cols != b.rows) return matrixNotAvailable(F_);
      acc.views = applyM2(
          [](const matrix& p, const matrix& q, bool* flag) { return matrixMultiply(p, q, flag); },
          acc.views, b.views, flag_, n_);
      acc.unit = UnitMultiply(acc.unit, b.unit, &F_.UnitInvalid);
      acc.cols = b.cols;
    }
    // The test looks at the final shape, not at the number of factors: (1×2)(2×2)(2×1) becomes a
    // scalar too, while (2×1)(1×2) stays a 2×2 matrix.
    if (rows == 1 && acc.cols == 1) {
      // A row times a column: a scalar.
      if (!acc.views) return std::nullopt;
      std::vector<Complex> out(n_);
      for (int s = 0; s < n_; ++s) {
        const matrix& m = (*acc.views)[s];
        util::Assert(m.elements.size() == 1, "invalid usage");
        out[s] = m.elements[0];
      }
      return scalarValue(acc.unit, out);
    }
    return matrixValue(acc.views, acc.unit, n_);
  }

  OptNumeric sum(Expr x) {
    const std::vector<OptNumeric> vs = operandValues(x);
    MatrixRead acc = matrixL(vs[0], n_);
    for (std::size_t k = 1; k < vs.size(); ++k) {
      // As in scalar sums, the first term with a unit fixes it: a term of
      // zeros before it fixes none.
      MatrixRead b;
      // An absent operand takes this branch even while no unit is fixed, because it has none to
      // offer. The other branch therefore sees only operands that hold a value.
      if (acc.unit || !vs[k]) {
        b = matrixL1(vs[k], acc.unit, F_, n_);
      } else {
        b = matrixL(vs[k], n_);
        acc.unit = b.unit;
      }
      // The shapes must agree in both directions. Equal element counts are not enough: 2×3 and 3×2
      // do not add.
      if (b.rows != acc.rows || b.cols != acc.cols) return matrixNotAvailable(F_);
      acc.views = applyM2(
          [](const matrix& p, const matrix& q, bool* flag) { return matrixAdd(p, q, flag); },
          acc.views, b.views, flag_, n_);
    }
    return matrixValue(acc.views, acc.unit, n_);
  }

  OptNumeric power(Expr x) {
    const auto [matrixX, exponent] = run_->Take2(x);
    const MatrixRead a = operand(matrixX);
    if (a.rows != a.cols) return matrixNotAvailable(F_);
    // One integer exponent serves all samples. It is evaluated only once the matrix is known to be
    // square.
    const auto [k, ok] = singleInt32(run_, exponent, B_, C_, n_, F_);
    if (!ok) return matrixNotAvailable(F_);
    // The init-capture k = k copies the exponent, since C++17 does not let a lambda capture a
    // structured binding by name.
    const MatrixViews views =
        perSample(a.views, n_, [&, k = k](const OptMatrix& m) { return matrixPower(m, k, flag_); });
    // The unit is raised before the views are looked at, so UnitInvalid can be set even when no
    // matrix results.
    Unit unit = UnitPower(a.unit, IntF(k), &F_.UnitInvalid);
    if (!views) return std::nullopt;
    return matrixValue(views, std::move(unit), n_);
  }

  // The determinant (unit to the power of the side) and the trace.
  OptNumeric squareFunction(Expr x) {
    const MatrixRead a = operand(run_->Take1(x));
    if (a.rows != a.cols) return matrixNotAvailable(F_);
    const bool det = x.Type == ExprType::Det;
    std::vector<Complex> out(n_);
    for (int s = 0; s < n_; ++s) {
      const OptMatrix m = viewAt(a.views, s);
      const std::optional<Complex> r = det ? determinant(m, flag_) : trace(m, flag_);
      // A sample without a result becomes NaN and the others keep their values, unlike perSample,
      // where one failure drops them all.
      out[s] = r ? *r : df::NaN_C;
    }
    // Each term of a determinant multiplies one element from every row, so a 3×3 matrix in metres
    // gives cubic metres. A trace only adds elements and keeps the unit.
    Unit unit = det ? UnitPower(a.unit, IntF(a.cols), &F_.UnitInvalid) : a.unit;
    return scalarValue(std::move(unit), out);
  }

  OptNumeric pairProduct(Expr x) {
    const auto [ax, bx] = run_->Take2(x);
    const MatrixRead a = operand(ax);
    const MatrixRead b = operand(bx);
    // Both products multiply elements of one operand with elements of the other, so they share
    // this unit.
    Unit unit = UnitMultiply(a.unit, b.unit, &F_.UnitInvalid);
    if (x.Type == ExprType::Dot) {
      std::vector<Complex> out(n_);
      for (int s = 0; s < n_; ++s) {
        out[s] = dotProduct(viewAt(a.views, s), viewAt(b.views, s), flag_);
      }
      return scalarValue(std::move(unit), out);
    }
    MatrixViews views;
    // crossProduct takes plain matrices, so both operands need views. If either has none, views
    // stays empty and matrixValue returns no value; one failing sample also ends the whole node.
    if (a.views && b.views) {
      std::vector<matrix> out;
      out.reserve(n_);
      for (int s = 0; s < n_; ++s) {
        OptMatrix r = crossProduct((*a.views)[s], (*b.views)[s], flag_);
        if (!r) return std::nullopt;
        out.push_back(*std::move(r));
      }
      views = std::move(out);
    }
    return matrixValue(views, std::move(unit), n_);
  }

  MemoryContext& run_;
  const NumericBindings& B_;
  NumericCache* const C_;
  const int n_;
  NumericException& F_;
  // Points at F_.NotAvailable, so that helpers taking only a bool* report into the same record as
  // the rest of the evaluation.
  bool* const flag_;
};

}  // namespace

OptNumeric matrixValue(const MatrixViews& views, Unit unit, int n) {
  if (!views) return std::nullopt;
  util::Assert(static_cast<int>(views->size()) == n, "");
  // Sample 0 supplies the shape for the whole result, so there must be at least one sample, and
  // the others must have as many elements.
  const int g = (*views)[0].elements.size();
  const int cols = (*views)[0].rowSize;
  ComplexListBuilder out(n * g);
  for (int s = 0; s < n; ++s) {
    const matrix& m = (*views)[s];
    util::Assert(m.elements.size() == g, "");
    std::copy(m.elements.begin(), m.elements.end(),
              out.data() + static_cast<std::ptrdiff_t>(s) * g);
  }
  return Numeric{g, cols, std::move(unit), std::move(out).Done(), {}};
}

OptNumeric evalMatrixN(MemoryContext& run, Expr x, const NumericBindings& B, NumericCache* C, int n,
                       NumericException& F) {
  return matrixEvaluator(run, B, C, n, F).eval(x);
}

}  // namespace ng
