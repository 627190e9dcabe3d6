// The rule passes of the matrix kinds: scalar multiples, products, sums,
// powers, determinants, traces, conjugate transposes, norms, inner and cross
// products. Literals are computed exactly (ng/linalg/exact_linear_algebra.h);
// symbolic matrices are normalised: scalars pulled out in front, sums
// distributed under the expansion policy, equal neighbours merged into
// powers, like terms of sums collected with their scalar coefficients.
//
// Literals whose shapes do not fit the operation (a product of mismatched
// sizes, a power of a rectangular matrix, ...) are left as they are: range
// inference reports such expressions, and the rules must not read past a
// literal's cells for them.

#include <algorithm>
#include <array>
#include <vector>

#include "ng/linalg/exact_linear_algebra.h"
#include "ng/linalg/matrix_shape.h"
#include "ng/linalg/matrix_terms.h"
#include "ng/simplify/coefficients.h"
#include "ng/simplify/expand.h"
#include "ng/simplify/expr_basis.h"
#include "ng/simplify/simplify.h"
#include "ng/simplify/simplify_rules.h"
#include "ng/store/matchers.h"
#include "ng/store/structural_order.h"

namespace ng {

namespace {

bool isLiteral(Expr x) {
  return x.Type == ExprType::Mat;
}

// The literal of a grid's shape; a 1 × 1 grid is its element.
Expr literalOf(MemoryContext& ctx, const ExprGrid& g) {
  if (g.Rows() * g.Cols() == 1) return g.at(0, 0);
  return ctx.Mat(g.Cols(), g.Elements());
}

Expr product2(MemoryContext& ctx, Expr a, Expr b) {
  const std::array<Expr, 2> f = {a, b};
  return ctx.MulL(f);
}

std::vector<Expr> itemsOf(ExprItems items) {
  return items.ToVector();
}

// The raw node make(t) of every operand t of x.
std::vector<Expr> eachOperand(MemoryContext& ctx, Expr x, Expr (Memory::*make)(Expr)) {
  // The operands are copied out first, so the loop does not walk the list while make adds nodes to
  // the same memory.
  std::vector<Expr> out;
  for (const Expr t : ctx->List(x).ToVector()) out.push_back((ctx.Mem().*make)(t));
  return out;
}

// --- Scalar times matrix ----------------------------------------------------

Expr scalarTimesMatrix(MemoryContext& ctx, Expr x) {
  Memory& m = ctx.Mem();
  const auto [c, mat] = m.Take2(x);
  // A zero matrix already has the right shape, so it is the answer whatever c is.
  if (IsMatZero(m, mat)) return mat;
  // A multiple of a 1 × 1 product (a row times a column), or of what such a
  // product evaluated to, is a product of scalars.
  if (knownScalar(ctx, mat)) return Simplify(ctx, product2(ctx, c, mat));
  // This test comes after the one for scalars, so that zero times a 1 × 1 product ends as a scalar
  // and not as a zero matrix. Where the shape of mat is not known, 0·mat stays as it stands, and
  // matrixSum looks for that form.
  if (IsZero(c)) return zeroMatrixLike(ctx, mat).value_or(x);
  if (IsOne(c)) return mat;
  if (isLiteral(mat)) {
    ExprGrid g = ExprGrid::Of(m, mat);
    for (int i = 0; i < g.Rows(); ++i) {
      for (Expr& e : g.Row(i)) e = Simplify(ctx, product2(ctx, c, e));
    }
    return literalOf(ctx, g);
  }
  // Nested multiples are joined so that one scalar stands in front: 2·(3·N) becomes 6·N.
  if (mat.Type == ExprType::SclMul) {
    const auto [d, n] = ctx->Take2(mat);
    return Simplify(ctx, ctx->SclMul(product2(ctx, c, d), n));
  }
  // A scalar is distributed over a sum under every expansion policy, so that each term carries its
  // own coefficient, which is what collectMatrixTerms gathers.
  if (mat.Type == ExprType::MatAdd) {
    std::vector<Expr> terms;
    for (const Expr t : ctx->List(mat).ToVector()) terms.push_back(ctx->SclMul(c, t));
    return Simplify(ctx, ctx.MatAddL(terms));
  }
  return x;
}

// --- Matrix product -----------------------------------------------------------

class ProductRule {
 public:
  explicit ProductRule(MemoryContext& ctx) : ctx_(ctx) {}

  // Simplifies one product in steps that share scalars_ and factors_: flatten fills them,
  // zeroProduct and distributeSums may finish early, reduce shortens the factors and rebuild joins
  // both lists again. The steps append to the lists without clearing them, so an object serves for
  // one product only.
  Expr Run(Expr x) {
    flatten(x);
    if (const auto zero = zeroProduct()) return *zero;
    if (const auto distributed = distributeSums()) return *distributed;
    const bool changed = reduce();
    return rebuild(changed);
  }

 private:
  // Scalars into scalars_, matrix factors into factors_, nested products
  // opened.
  void flatten(Expr x) {
    // Scalars commute and may be gathered in any order, but matrix factors must keep theirs. A
    // factor 2·(A·B) adds 2 to the scalars and then A and B, in that order, to the factors.
    const Memory& m = ctx_.Mem();
    for (const Expr f : m.List(x).ToVector()) {
      if (f.Type == ExprType::MatMul) {
        addFactors(f);
      } else if (f.Type == ExprType::SclMul) {
        const auto [c, a] = m.Take2(f);
        scalars_.push_back(c);
        addFactors(a);
      } else {
        factors_.push_back(f);
      }
    }
  }
  void addFactors(Expr a) {
    if (a.Type != ExprType::MatMul) {
      factors_.push_back(a);
      return;
    }
    for (const Expr f : ctx_->List(a).ToVector()) factors_.push_back(f);
  }

  std::optional<Expr> zeroProduct() {
    const Memory& m = ctx_.Mem();
    bool zero = false;
    for (const Expr c : scalars_) zero = zero || IsZero(c);
    for (const Expr f : factors_) zero = zero || IsMatZero(m, f);
    if (!zero) return std::nullopt;
    // A product takes its rows from the first factor and its columns from the last: a 2 × 3 by a 3
    // × 4 gives a 2 × 4 zero matrix, and a 1 × 3 by a 3 × 1 the scalar 0. If either shape is
    // unknown no zero can be built, and the remaining steps treat the product like any other.
    const auto first = matrixShape(ctx_, factors_.front());
    const auto last = matrixShape(ctx_, factors_.back());
    if (!first || !last) return std::nullopt;
    if (first->Rows * last->Cols == 1) return Expr::Integer(0);
    return ctx_.MatZero(first->Rows, last->Cols);
  }

  std::optional<Expr> distributeSums() {
    // at ends as the index of the last sum, so it identifies the sum to distribute only when there
    // is exactly one.
    int sums = 0, at = -1;
    for (std::size_t i = 0; i < factors_.size(); ++i) {
      if (factors_[i].Type == ExprType::MatAdd) {
        ++sums;
        at = static_cast<int>(i);
      }
    }
    if (sums == 0) return std::nullopt;
    std::vector<Expr> terms;
    // Policy 2 multiplies out every sum, so (A + B)·(C + D) gives four products. Otherwise only a
    // lone sum is distributed, as in A·(B + C)·D, and a product of two or more sums stays
    // factored.
    if (ctx_.opt().ExpandPolicy == 2) {
      terms = itemsOf(matUnAdd(ctx_.Mem(), factors_[0]));
      for (std::size_t i = 1; i < factors_.size(); ++i) {
        terms = polyMatMul(ctx_, terms, itemsOf(matUnAdd(ctx_.Mem(), factors_[i])));
      }
    } else {
      if (sums != 1) return std::nullopt;
      terms = itemsOf(ctx_->List(factors_[at]));
      const std::span<const Expr> all(factors_);
      if (at > 0) {
        // The factors on each side of the sum are joined into one product first, and are passed on
        // their own side, since swapping the arguments would change the order of the matrices.
        const std::array<Expr, 1> left = {ctx_.MatMulL(all.first(at))};
        terms = polyMatMul(ctx_, left, terms);
      }
      if (at + 1 < static_cast<int>(factors_.size())) {
        const std::array<Expr, 1> right = {ctx_.MatMulL(all.subspan(at + 1))};
        terms = polyMatMul(ctx_, terms, right);
      }
    }
    return Simplify(ctx_, ctx_->SclMul(ctx_.MulL(scalars_), ctx_.MatAddL(terms)));
  }

  // One pass of a stack over the factors: neighbouring literals multiplied,
  // v^H v collected into |v|², equal bases merged into one power. Returns
  // whether anything changed.
  bool reduce() {
    // The top of the stack is the last factor kept, and each new factor is tried against it alone.
    // A merged top is not compared again with the entry beneath it; the Simplify call in rebuild
    // gives such a pair its chance.
    Memory& m = ctx_.Mem();
    std::vector<Expr> stack;
    bool changed = false;
    for (const Expr f : factors_) {
      if (stack.empty()) {
        stack.push_back(f);
        continue;
      }
      const Expr t = stack.back();
      // The size test upholds the precondition that matrixMultiply asserts. Literals that do not
      // fit stay next to each other.
      if (isLiteral(t) && isLiteral(f) && Memory::Size2(t).second == Memory::Size2(f).first) {
        const ExprGrid p = matrixMultiply(ctx_, ExprGrid::Of(m, t), ExprGrid::Of(m, f));
        // A row times a column, such as (1, 2) by (3, 4), is the number 11: it joins the scalars
        // and leaves the stack, so the factors on either side of it become neighbours.
        if (p.Rows() * p.Cols() == 1) {
          scalars_.push_back(p.at(0, 0));
          stack.pop_back();
        } else {
          stack.back() = Simplify(ctx_, literalOf(ctx_, p));
        }
        changed = true;
        continue;
      }
      // This holds only for a column vector. For a matrix with more columns, the same product is
      // itself a matrix and not a squared norm.
      if (t.Type == ExprType::Hrm && Equal(m, m.Take1(t), f) && knownColumnVector(ctx_, f)) {
        scalars_.push_back(ctx_->Pow(ctx_->Norm(f), Expr::Integer(2)));
        stack.pop_back();
        changed = true;
        continue;
      }
      // Each side is split into an exponent and a base, and equal bases add their exponents:
      // A^2·A^3 gives A^5. The sum is an expression, so symbolic exponents merge in the same way.
      const auto [p, b1] = shiftMatrixPower(m, t);
      const auto [q, b2] = shiftMatrixPower(m, f);
      if (Equal(m, b1, b2)) {
        const std::array<Expr, 2> sum = {p, q};
        stack.back() = unshiftMatrixPower(ctx_, Simplify(ctx_, ctx_.AddL(sum)), b1);
        changed = true;
        continue;
      }
      stack.push_back(f);
    }
    // Identity factors go while another factor remains.
    for (std::size_t i = 0; i < stack.size() && stack.size() > 1;) {
      if (IsMatOne(m, stack[i])) {
        stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
      } else {
        ++i;
      }
    }
    factors_ = std::move(stack);
    return changed;
  }

  Expr rebuild(bool changed) {
    // The factors run out when every one of them was absorbed into a scalar; the product is then a
    // scalar expression, not a matrix.
    if (factors_.empty()) return Simplify(ctx_, ctx_.MulL(scalars_));
    const Expr product = ctx_.MatMulL(factors_);
    // An unchanged product is returned without Simplify, which would otherwise bring the same
    // product back to this rule again. With scalars present the new node is a multiple whose inner
    // product no longer holds them.
    if (scalars_.empty()) return changed ? Simplify(ctx_, product) : product;
    return Simplify(ctx_, ctx_->SclMul(ctx_.MulL(scalars_), product));
  }

  MemoryContext& ctx_;
  std::vector<Expr> scalars_;
  std::vector<Expr> factors_;
};

Expr matrixProduct(MemoryContext& ctx, Expr x) {
  return ProductRule(ctx).Run(x);
}

// --- Matrix sum ---------------------------------------------------------------

// The element-wise sum of literals of one shape, simplified; none when the
// shapes differ.
std::optional<Expr> addLiterals(MemoryContext& ctx, const std::vector<Expr>& literals) {
  // A lone literal comes back as it is. The list must not be empty, since its first entry supplies
  // the shape.
  if (literals.size() == 1) return literals[0];
  const Memory& m = ctx.Mem();
  const auto shape = Memory::Size2(literals[0]);
  for (const Expr l : literals) {
    if (Memory::Size2(l) != shape) return std::nullopt;
  }
  const int n = shape.first * shape.second;
  std::vector<Expr> cells(n), cell(literals.size());
  // With equal shapes, index k means the same position in every literal, so [1 2] + [3 4] + [5 6]
  // gives the cells 1 + 3 + 5 and 2 + 4 + 6. The final Simplify works on the whole literal.
  for (int k = 0; k < n; ++k) {
    for (std::size_t j = 0; j < literals.size(); ++j) cell[j] = m.List(literals[j])[k];
    cells[k] = ctx.AddL(cell);
  }
  return Simplify(ctx, ctx.Mat(shape.second, cells));
}

// Like terms collected by adding their scalar coefficients; the zero matrix
// when everything cancels.
Expr collectMatrixTerms(MemoryContext& ctx, const std::vector<Expr>& terms) {
  ExprBasis basis = NewExprBasis(ctx);
  const Memory& m = ctx.Mem();
  // Each term is split into a scalar and a matrix, the scalars of equal matrices are added, and
  // sums equal to the literal 0 drop out: 2·A + 3·A + B becomes 5·A + B.
  const ExprVector v = vectorize(
      terms, basis, [&m](Expr t) { return shiftScalar(m, t); }, IsZero,
      [&ctx](std::span<const Expr> cs) { return Simplify(ctx, ctx.AddL(cs)); });
  // When nothing is left, the matrix of the first term is used to give the zero its shape, so
  // terms must hold at least one entry.
  if (v.dim() == 0) return unshiftScalar(ctx, Expr::Integer(0), shiftScalar(m, terms[0]).second);
  const std::vector<Expr> rebuilt =
      devectorize(v, basis, nullptr, [&ctx](Expr c, Expr r) { return unshiftScalar(ctx, c, r); });
  return ctx.MatAddL(rebuilt);
}

Expr matrixSum(MemoryContext& ctx, Expr x) {
  const Memory& m = ctx.Mem();
  // Terms that are 1 × 1 products (rows times columns, as distributing a
  // product over a sum of rows makes them), or the numbers they evaluated
  // to, make a sum of scalars.
  const std::vector<Expr> operands = m.List(x).ToVector();
  const auto scalar = [&ctx](Expr t) { return knownScalar(ctx, t); };
  if (std::all_of(operands.begin(), operands.end(), scalar)) {
    return Simplify(ctx, ctx.AddL(operands));
  }
  std::vector<Expr> literals, others;
  for (const Expr operand : operands) {
    // Operands that are sums themselves are opened, so that their literals can join the others in
    // one element-wise sum.
    for (const Expr t : matUnAdd(m, operand)) (isLiteral(t) ? literals : others).push_back(t);
  }
  if (literals.empty()) return collectMatrixTerms(ctx, others);
  const auto s = addLiterals(ctx, literals);
  if (!s) return x;
  if (others.empty()) return *s;
  // The symbolic terms are simplified without the literals. That inner sum takes the path for no
  // literals above, and its result may be a sum, a single term or even a literal, which the cases
  // below tell apart.
  const Expr t = Simplify(ctx, ctx.MatAddL(others));
  if (IsMatZero(ctx.Mem(), *s)) return t;
  // Terms that cancel leave 0·M where M's shape is not known: S's shape.
  if (t.Type == ExprType::SclMul && IsZero(ctx->Child(t, 0))) return *s;
  // The symbolic part turned into a literal after all, so the two literals are added by another
  // pass.
  if (isLiteral(t)) return Simplify(ctx, ctx.MatAdd({t, *s}));
  // Both parts are already simplified, so the sum is put together with the literal last and
  // returned without Simplify, which would hand the same operands to this rule again.
  std::vector<Expr> terms = itemsOf(matUnAdd(ctx.Mem(), t));
  terms.push_back(*s);
  return ctx.MatAddL(terms);
}

// --- Matrix power -------------------------------------------------------------

Expr matrixPowerRule(MemoryContext& ctx, Expr x) {
  Memory& m = ctx.Mem();
  const auto [mat, k] = m.Take2(x);
  const bool integer = k.Type == ExprType::Integer;
  if (IsMatZero(m, mat)) {
    // The zero matrix has no inverse.
    if (integer && k.Value < 0) ctx.Error1(ErrorType::MatrixNotInvertible, mat);
    return mat;
  }
  if (IsMatOne(m, mat) || IsOne(k)) return mat;
  // The identity needs a known size; without one the power stays as written.
  if (IsZero(k)) return identityLike(ctx, mat).value_or(x);
  // From here on k.Value is read as a number, so any exponent that is not an integer literal must
  // have left by now.
  if (!integer) return x;
  if (isLiteral(mat)) {
    const ExprGrid g = ExprGrid::Of(m, mat);
    if (!g.Square()) return x;
    // No result means a negative power of a matrix without an inverse, which is reported as an
    // error. A rectangular literal never gets this far, as matrixPower would fail its assertion on
    // it.
    const auto power = matrixPower(ctx, g, k.Value);
    if (!power) ctx.Error1(ErrorType::MatrixNotInvertible, mat);
    return Simplify(ctx, literalOf(ctx, *power));
  }
  // The exponent -1 is left out because the last step below produces it: (A + B)^-2 is expanded to
  // the square of the sum under a power of -1, and expanding that again would never end.
  if (ctx.opt().ExpandPolicy == 2 && mat.Type == ExprType::MatAdd && k.Value != -1) {
    const auto shape = matrixShape(ctx, mat);
    if (!shape || !shape->Square()) return x;
    // Integer literals exclude -2^31, whose magnitude would not fit.
    const int magnitude = k.Value < 0 ? -k.Value : k.Value;
    const std::vector<Expr> terms =
        polyMatPow(ctx, itemsOf(m.List(mat)), magnitude, shape->Rows, shape->Cols);
    const Expr sum = ctx.MatAddL(terms);
    if (k.Value > 0) return Simplify(ctx, sum);
    return Simplify(ctx, ctx->MatPow(sum, Memory::MinusOne()));
  }
  return x;
}

// --- Determinant, trace, conjugate transpose, norm ------------------------------

Expr determinantRule(MemoryContext& ctx, Expr x) {
  Memory& m = ctx.Mem();
  const Expr mat = m.Take1(x);
  if (isLiteral(mat)) {
    const ExprGrid g = ExprGrid::Of(m, mat);
    // determinant asserts a square grid, so a rectangular literal has to be turned away here.
    if (!g.Square()) return x;
    return Simplify(ctx, determinant(ctx, g));
  }
  if (mat.Type == ExprType::MatMul) {
    // det(AB) = det A det B only for square factors.
    std::vector<Expr> dets;
    // One factor that is rectangular or of unknown shape leaves the whole determinant alone. A 1 ×
    // 2 by a 2 × 1, for example, has a determinant although neither factor does.
    for (const Expr f : m.List(mat).ToVector()) {
      const auto shape = matrixShape(ctx, f);
      if (!shape || !shape->Square()) return x;
      dets.push_back(ctx->Det(f));
    }
    return Simplify(ctx, ctx.MulL(dets));
  }
  // The determinant of a power is the power of the determinant, so the matrix power itself need
  // not be computed; k may be symbolic.
  if (mat.Type == ExprType::MatPow) {
    const auto [a, k] = m.Take2(mat);
    return Simplify(ctx, ctx->Pow(ctx->Det(a), k));
  }
  return x;
}

Expr traceRule(MemoryContext& ctx, Expr x) {
  Memory& m = ctx.Mem();
  const Expr mat = m.Take1(x);
  if (isLiteral(mat)) {
    const ExprGrid g = ExprGrid::Of(m, mat);
    if (!g.Square()) return x;
    std::vector<Expr> diagonal;
    for (int i = 0; i < g.Rows(); ++i) diagonal.push_back(g.at(i, i));
    return Simplify(ctx, ctx.AddL(diagonal));
  }
  // The trace is linear: tr(A + B) becomes tr A + tr B here, and tr(c·A) becomes c · tr A below.
  // The new traces are simplified in turn.
  if (mat.Type == ExprType::MatAdd)
    return Simplify(ctx, ctx.AddL(eachOperand(ctx, mat, &Memory::Tr)));
  if (mat.Type == ExprType::SclMul) {
    const auto [c, a] = m.Take2(mat);
    return Simplify(ctx, product2(ctx, c, ctx->Tr(a)));
  }
  return x;
}

Expr conjugateTransposeRule(MemoryContext& ctx, Expr x) {
  Memory& m = ctx.Mem();
  const Expr mat = m.Take1(x);
  if (isLiteral(mat)) {
    const ExprGrid g = ExprGrid::Of(m, mat);
    // The sides are swapped along with the indices: the 1 × 2 literal (i, 2) becomes the 2 × 1
    // literal (-i, 2).
    ExprGrid h(g.Cols(), g.Rows());
    for (int i = 0; i < g.Rows(); ++i) {
      for (int j = 0; j < g.Cols(); ++j) h.at(j, i) = ctx->Conj(g.at(i, j));
    }
    return Simplify(ctx, literalOf(ctx, h));
  }
  if (mat.Type == ExprType::MatAdd) {
    return Simplify(ctx, ctx.MatAddL(eachOperand(ctx, mat, &Memory::Hrm)));
  }
  if (mat.Type == ExprType::SclMul) {
    const auto [c, a] = m.Take2(mat);
    // Pulling the scalar out of the transpose conjugates it; leaving it as c would be wrong for
    // any scalar that is not real.
    const Expr conj = ctx->Conj(c);
    return Simplify(ctx, ctx->SclMul(conj, ctx->Hrm(a)));
  }
  return x;
}

Expr normRule(MemoryContext& ctx, Expr x) {
  Memory& m = ctx.Mem();
  const Expr v = m.Take1(x);
  if (isLiteral(v)) {
    std::vector<Expr> squares;
    // Each element is multiplied by its conjugate, not squared, so that complex entries add their
    // squared modulus: (3, 4i) gives 9 + 16 and the norm 5. Plain squares would give 9 - 16.
    for (const Expr e : m.List(v).ToVector()) squares.push_back(product2(ctx, e, ctx->Conj(e)));
    return Simplify(ctx, ctx->Sqrt(ctx.AddL(squares)));
  }
  if (v.Type == ExprType::SclMul) {
    const auto [c, a] = m.Take2(v);
    // The modulus of c, not c itself, moves out of the norm: for c = -2 this is √4 = 2, which
    // keeps the result from turning negative.
    const Expr modulus = ctx->Sqrt(product2(ctx, c, ctx->Conj(c)));
    return Simplify(ctx, product2(ctx, modulus, ctx->Norm(a)));
  }
  return x;
}

// --- Inner and cross products -------------------------------------------------

Expr innerProduct(MemoryContext& ctx, Expr x) {
  Memory& m = ctx.Mem();
  const auto [u, v] = m.Take2(x);
  if (IsMatZero(m, u) || IsMatZero(m, v)) return Expr::Integer(0);
  if (isLiteral(u) && isLiteral(v)) {
    // Only the numbers of elements are compared, so a row and a column of equal length can be
    // paired. Unequal lengths leave x alone and keep the loop below within both lists.
    if (ElementCount(u) != ElementCount(v)) return x;
    std::vector<Expr> products;
    const ExprList a = m.List(u), b = m.List(v);
    for (int i = 0; i < a.size(); ++i) products.push_back(product2(ctx, a[i], b[i]));
    return Simplify(ctx, ctx.AddL(products));
  }
  // The product does not conjugate either side, so a scalar comes out unchanged from the left
  // operand as well as from the right.
  if (u.Type == ExprType::SclMul) {
    const auto [c, a] = m.Take2(u);
    return Simplify(ctx, product2(ctx, c, ctx.Dot(a, v)));
  }
  if (v.Type == ExprType::SclMul) {
    const auto [c, b] = m.Take2(v);
    return Simplify(ctx, product2(ctx, c, ctx.Dot(u, b)));
  }
  // u·u = |u|² only without conjugation to lose: for real u.
  if (Equal(m, u, v) && knownRealMatrix(ctx, u)) {
    const Expr norm = ctx->Norm(u);
    return ctx->Pow(norm, Expr::Integer(2));
  }
  // This comes after scalars and equal operands have been dealt with, so that u·u of a real sum
  // becomes a squared norm before it could be multiplied out. Without terms to distribute, the
  // product is rebuilt from the same operands and not simplified again.
  const VectorTerms t = vectorTermsForExpandDistribute(ctx, u, v);
  if (t.Ok) return Simplify(ctx, ctx.AddL(polyDot(ctx, itemsOf(t.A), itemsOf(t.B))));
  return ctx.Dot(u, v);
}

Expr crossProduct(MemoryContext& ctx, Expr x) {
  Memory& m = ctx.Mem();
  const auto [u, v] = m.Take2(x);
  if (IsMatZero(m, u)) return u;
  if (IsMatZero(m, v)) return v;
  if (isLiteral(u) && isLiteral(v)) {
    // The index table below reads elements 0 to 2 of both operands, so any other length has to be
    // left alone.
    if (ElementCount(u) != 3 || ElementCount(v) != 3) return x;
    const std::vector<Expr> a = m.List(u).ToVector(), b = m.List(v).ToVector();
    // Each row names the four elements of one component, a_p·b_q - a_r·b_s. For a = (1, 0, 0) and
    // b = (0, 1, 0) the rows give 0, 0 and 1.
    static constexpr int kTerms[3][4] = {{1, 2, 2, 1}, {2, 0, 0, 2}, {0, 1, 1, 0}};
    std::vector<Expr> components;
    for (const auto& [p, q, r, s] : kTerms) {
      const Expr left = product2(ctx, a[p], b[q]);
      components.push_back(ctx->Sub(left, product2(ctx, a[r], b[s])));
    }
    return Simplify(ctx, ctx.Vec(components));
  }
  if (u.Type == ExprType::SclMul) {
    const auto [c, a] = m.Take2(u);
    return Simplify(ctx, ctx->SclMul(c, ctx.Crs(a, v)));
  }
  if (v.Type == ExprType::SclMul) {
    const auto [c, b] = m.Take2(v);
    return Simplify(ctx, ctx->SclMul(c, ctx.Crs(u, b)));
  }
  // A vector crossed with itself vanishes whatever its entries are, so equal operands are caught
  // before any sum in them is expanded.
  if (Equal(m, u, v)) return ctx.MatZero(3, 1);
  const VectorTerms t = vectorTermsForExpandDistribute(ctx, u, v);
  // The terms of u must stay the first argument, since exchanging the operands of a cross product
  // changes its sign.
  if (t.Ok) return Simplify(ctx, ctx.MatAddL(polyCrs(ctx, itemsOf(t.A), itemsOf(t.B))));
  return ctx.Crs(u, v);
}

}  // namespace

// Ties each matrix kind to its rule. The rules unpack their operands without looking at the type
// of x, so a kind paired with the wrong rule would have its operands misread.
void AddMatrixRules(SimplifyRules& rules) {
  rules.Set(ExprType::SclMul, scalarTimesMatrix);
  rules.Set(ExprType::MatMul, matrixProduct);
  rules.Set(ExprType::MatAdd, matrixSum);
  rules.Set(ExprType::MatPow, matrixPowerRule);
  rules.Set(ExprType::Det, determinantRule);
  rules.Set(ExprType::Tr, traceRule);
  rules.Set(ExprType::Hrm, conjugateTransposeRule);
  rules.Set(ExprType::Norm, normRule);
  rules.Set(ExprType::Dot, innerProduct);
  rules.Set(ExprType::Crs, crossProduct);
}

}  // namespace ng
