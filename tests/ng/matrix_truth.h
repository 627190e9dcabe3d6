/*
 * Checks that two expressions agree by evaluating both at the same random points with exact
 * arithmetic. SameMatrixValue gathers the symbols of both sides, draws a MatrixPoint and hands
 * each side to EvalMatrix, which walks the tree recursively and combines MValue results. Failure
 * takes two paths: an empty optional means the value cannot be computed here and fails the
 * comparison at once, while an Undefined exception only discards the point. Shape mismatches also
 * come back as empty, so a malformed expression is reported rather than compared.
 */
#pragma once
// An outside truth for matrix results: the exact value of a scalar or matrix
// expression at a random point, where every matrix symbol holds a random
// matrix of the shape the test gives it and every other symbol a random
// number (truth_eval.h). An expression and its simplified form must have the
// same value. Written from the mathematics; it shares no code with the
// matrix rules or the linear algebra.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ng/store/memory.h"
#include "truth_eval.h"

namespace ng::testing {

// A matrix value, or a scalar (0 rows). A 1 × 1 matrix equals its element.
struct MValue {
  int rows = 0;
  int cols = 0;
  std::vector<Algebraic> e;

  // A scalar has 0 rows and 0 columns but still one element, so e.size() equals rows * cols only
  // for matrices.
  static MValue Scalar(Algebraic a) { return MValue{0, 0, {std::move(a)}}; }
  static MValue Zero(int rows, int cols) {
    // Relies on a default-constructed Algebraic being zero, as do Identity, which writes only the
    // diagonal, and the sums below that start from an empty Algebraic.
    return MValue{rows, cols, std::vector<Algebraic>(static_cast<std::size_t>(rows) * cols)};
  }
  static MValue Identity(int n) {
    MValue out = Zero(n, n);
    for (int i = 0; i < n; ++i) out.at(i, i) = Algebraic::Int(1);
    return out;
  }
  bool scalar() const { return rows == 0; }
  // Elements lie row by row: in a matrix of 3 columns, at(1, 2) is e[5]. Indices are not checked.
  Algebraic& at(int i, int j) { return e[i * cols + j]; }
  const Algebraic& at(int i, int j) const { return e[i * cols + j]; }
  // The value with a 1 × 1 matrix read as its element.
  MValue normal() const { return rows == 1 && cols == 1 ? Scalar(e[0]) : *this; }

  // Shapes are compared as well as elements, so a 2 × 3 and a 3 × 2 matrix with the same element
  // list differ, while a 1 × 1 matrix holding 5 equals the scalar 5.
  friend bool operator==(const MValue& a, const MValue& b) {
    const MValue x = a.normal(), y = b.normal();
    return x.rows == y.rows && x.cols == y.cols && x.e == y.e;
  }
  std::string Text() const {
    std::string out = scalar() ? "" : std::to_string(rows) + "x" + std::to_string(cols) + " [";
    for (std::size_t i = 0; i < e.size(); ++i) out += (i ? ", " : "") + e[i].Text();
    return scalar() ? out : out + "]";
  }
};

// The matrix symbols by code: their shapes, and whether their elements are
// real.
struct MatrixSymbol {
  int rows = 0;
  int cols = 0;
  bool real = false;
};
using MatrixShapes = std::map<std::int32_t, MatrixSymbol>;

// A symbol code found in matrices takes its value from there; eval falls back to scalars for the
// others.
struct MatrixPoint {
  Point scalars;
  std::map<std::int32_t, MValue> matrices;
};

namespace matrix_truth_detail {

using Opt = std::optional<MValue>;

// A scalar factor scales each element of the other operand and keeps its shape. Only 0 rows count
// as scalar here, so a 1 × 1 matrix goes through the row-by-column product and must fit by shape.
inline Opt multiply(const MValue& a, const MValue& b) {
  if (a.scalar() || b.scalar()) {
    const MValue& s = a.scalar() ? a : b;
    MValue out = a.scalar() ? b : a;
    for (Algebraic& x : out.e) x = s.e[0] * x;
    return out;
  }
  if (a.cols != b.rows) return std::nullopt;
  MValue out = MValue::Zero(a.rows, b.cols);
  for (int i = 0; i < a.rows; ++i) {
    for (int j = 0; j < b.cols; ++j) {
      for (int l = 0; l < a.cols; ++l) out.at(i, j) = out.at(i, j) + a.at(i, l) * b.at(l, j);
    }
  }
  return out;
}

// Both sides are normalized first, so a scalar and a 1 × 1 matrix can be added. A scalar plus a 2
// × 2 matrix has no value: it is not spread over the diagonal.
inline Opt add(const MValue& a, const MValue& b) {
  const MValue x = a.normal(), y = b.normal();
  if (x.rows != y.rows || x.cols != y.cols) return std::nullopt;
  MValue out = x;
  for (std::size_t i = 0; i < out.e.size(); ++i) out.e[i] = out.e[i] + y.e[i];
  return out;
}

inline std::optional<Algebraic> divide(const Algebraic& a, const Algebraic& b) {
  const auto inv = b.Inverse();
  if (!inv) return std::nullopt;
  return a * *inv;
}

// Gauss-Jordan with a search for any non-zero pivot; none when singular or
// a pivot has no exact inverse here.
inline Opt inverse(MValue a) {
  // The caller must pass a square matrix; MatPow checks this before calling.
  const int n = a.rows;
  // d starts as the identity and receives every row operation applied to a, so it is the inverse
  // once a has become the identity. For rows 2 1 and 1 1 it ends with rows 1 -1 and -1 2.
  MValue d = MValue::Identity(n);
  for (int i = 0; i < n; ++i) {
    // The search starts at row i because the rows above already hold the pivots of earlier
    // columns.
    int j = i;
    while (j < n && a.at(j, i).IsZero()) ++j;
    if (j == n) return std::nullopt;
    for (int l = 0; l < n; ++l) {
      std::swap(a.at(i, l), a.at(j, l));
      std::swap(d.at(i, l), d.at(j, l));
    }
    // Taken before the scaling loop, which overwrites the pivot itself with 1.
    const auto inv = a.at(i, i).Inverse();
    if (!inv) return std::nullopt;
    for (int l = 0; l < n; ++l) {
      a.at(i, l) = a.at(i, l) * *inv;
      d.at(i, l) = d.at(i, l) * *inv;
    }
    // Clears column i above the pivot as well as below, so no back substitution is needed
    // afterwards.
    for (int k = 0; k < n; ++k) {
      if (k == i) continue;
      const Algebraic f = Algebraic::Int(-1) * a.at(k, i);
      for (int l = 0; l < n; ++l) {
        a.at(k, l) = a.at(k, l) + f * a.at(i, l);
        d.at(k, l) = d.at(k, l) + f * d.at(i, l);
      }
    }
  }
  return d;
}

// Laplace expansion along the first row.
inline Algebraic det(const MValue& a) {
  const int n = a.rows;
  if (n == 1) return a.at(0, 0);
  Algebraic sum;
  for (int j = 0; j < n; ++j) {
    // The minor leaves out row 0 and column j. k advances only when a column is copied: for n = 3
    // and j = 1, columns 0 and 2 land in 0 and 1.
    MValue minor = MValue::Zero(n - 1, n - 1);
    for (int r = 1; r < n; ++r) {
      for (int c = 0, k = 0; c < n; ++c) {
        if (c != j) minor.at(r - 1, k++) = a.at(r, c);
      }
    }
    const Algebraic term = a.at(0, j) * det(minor);
    // Signs alternate along the row: rows 1 2 and 3 4 give 1 * 4 - 2 * 3 = -2.
    sum = sum + (j % 2 ? Algebraic::Int(-1) * term : term);
  }
  return sum;
}

// Declared ahead because scalarOf and eval call each other.
inline Opt eval(const Memory& m, Expr x, const MatrixPoint& p);

// Accepts a 1 × 1 matrix as a number; a larger matrix gives no value.
inline std::optional<Algebraic> scalarOf(const Memory& m, Expr x, const MatrixPoint& p) {
  const Opt v = eval(m, x, p);
  if (!v) return std::nullopt;
  const MValue s = v->normal();
  if (!s.scalar()) return std::nullopt;
  return s.e[0];
}

inline Opt eval(const Memory& m, Expr x, const MatrixPoint& p) {
  auto sub = [&](int i) { return eval(m, m.Child(x, i), p); };
  auto scalar = [&](int i) { return scalarOf(m, m.Child(x, i), p); };
  switch (x.Type) {
    case ExprType::Symbol:
      // A symbol without a matrix value falls through and is read as a number from p.scalars.
      if (const auto it = p.matrices.find(x.Value); it != p.matrices.end()) return it->second;
      [[fallthrough]];
    case ExprType::Integer: {
      const auto v = EvalExact(m, x, p.scalars);
      if (!v) return std::nullopt;
      return MValue::Scalar(*v);
    }
    case ExprType::Add:
    case ExprType::Mul:
    case ExprType::MatAdd:
    case ExprType::MatMul: {
      const bool sum = x.Type == ExprType::Add || x.Type == ExprType::MatAdd;
      // Starts empty, so the first operand becomes the accumulator and no neutral element of
      // unknown shape is needed. Operands are folded from left to right, which keeps the order of
      // matrix factors.
      Opt acc;
      for (const Expr e : m.List(x)) {
        const Opt v = eval(m, e, p);
        if (!v) return std::nullopt;
        acc = !acc ? v : sum ? add(*acc, *v) : multiply(*acc, *v);
        if (!acc) return std::nullopt;
      }
      return acc;
    }
    case ExprType::SclMul: {
      const auto c = scalar(0);
      const Opt a = sub(1);
      if (!c || !a) return std::nullopt;
      return multiply(MValue::Scalar(*c), *a);
    }
    case ExprType::Div: {
      const auto a = scalar(0), b = scalar(1);
      if (!a || !b) return std::nullopt;
      const auto q = divide(*a, *b);
      if (!q) return std::nullopt;
      return MValue::Scalar(*q);
    }
    case ExprType::Pow: {
      const auto a = scalar(0), b = scalar(1);
      if (!a || !b) return std::nullopt;
      // Only exponents that reduce to a rational number can be evaluated exactly.
      const auto r = b->AsRational();
      if (!r) return std::nullopt;
      const auto v = a->Pow(*r);
      if (!v) return std::nullopt;
      return MValue::Scalar(*v);
    }
    case ExprType::Conj: {
      const auto a = scalar(0);
      if (!a) return std::nullopt;
      return MValue::Scalar(a->Conj());
    }
    case ExprType::Abs: {
      const auto a = scalar(0);
      if (!a) return std::nullopt;
      const auto v = a->Abs();
      if (!v) return std::nullopt;
      return MValue::Scalar(*v);
    }
    case ExprType::Mat: {
      const auto [rows, cols] = Memory::Size2(x);
      MValue out = MValue::Zero(rows, cols);
      // The operand list is row by row, the same layout as e, so one index serves both.
      for (int i = 0; i < rows * cols; ++i) {
        const auto v = scalarOf(m, m.List(x)[i], p);
        if (!v) return std::nullopt;
        out.e[i] = *v;
      }
      return out;
    }
    case ExprType::MatPow: {
      const Opt a = sub(0);
      const auto k = scalar(1);
      if (!a || !k || a->scalar() || a->rows != a->cols) return std::nullopt;
      const auto r = k->AsRational();
      // Only whole exponents are accepted. For -2 the base is replaced by its inverse and
      // multiplied in twice; exponent 0 gives the identity even for a singular matrix.
      if (!r || boost::multiprecision::denominator(*r) != 1) return std::nullopt;
      BigInt n = boost::multiprecision::numerator(*r);
      Opt base = a;
      if (n < 0) {
        base = inverse(*a);
        n = -n;
      }
      // Bounds the repeated multiplication below; a singular base under a negative exponent also
      // ends here.
      if (!base || n > 64) return std::nullopt;
      MValue out = MValue::Identity(a->rows);
      // Both factors are square and of the same size, so multiply has a result to dereference.
      for (BigInt i = 0; i < n; ++i) out = *multiply(out, *base);
      return out;
    }
    case ExprType::Det:
    case ExprType::Tr: {
      const Opt a = sub(0);
      if (!a || a->scalar() || a->rows != a->cols) return std::nullopt;
      if (x.Type == ExprType::Det) return MValue::Scalar(det(*a));
      Algebraic t;
      for (int i = 0; i < a->rows; ++i) t = t + a->at(i, i);
      return MValue::Scalar(t);
    }
    case ExprType::Hrm: {
      const Opt a = sub(0);
      if (!a || a->scalar()) return std::nullopt;
      // The shape is swapped along with the conjugation: a 2 × 3 matrix becomes 3 × 2.
      MValue out = MValue::Zero(a->cols, a->rows);
      for (int i = 0; i < a->rows; ++i) {
        for (int j = 0; j < a->cols; ++j) out.at(j, i) = a->at(i, j).Conj();
      }
      return out;
    }
    case ExprType::Norm: {
      const Opt a = sub(0);
      if (!a || a->scalar()) return std::nullopt;
      Algebraic s;
      // Each element times its conjugate gives the squared modulus, so elements 3 and 4 give the
      // root of 25, which is 5.
      for (const Algebraic& e : a->e) s = s + e * e.Conj();
      const auto root = s.Pow(Rational(1, 2));
      if (!root) return std::nullopt;
      return MValue::Scalar(*root);
    }
    case ExprType::Dot: {
      const Opt a = sub(0), b = sub(1);
      // Only the element counts must agree, so a row can be paired with a column. Neither operand
      // is conjugated.
      if (!a || !b || a->scalar() || a->e.size() != b->e.size()) return std::nullopt;
      Algebraic s;
      for (std::size_t i = 0; i < a->e.size(); ++i) s = s + a->e[i] * b->e[i];
      return MValue::Scalar(s);
    }
    case ExprType::Crs: {
      const Opt a = sub(0), b = sub(1);
      if (!a || !b || a->e.size() != 3 || b->e.size() != 3) return std::nullopt;
      const auto& u = a->e;
      const auto& v = b->e;
      const Algebraic minus = Algebraic::Int(-1);
      // The result is a column whatever the operands' orientation: (1, 0, 0) and (0, 1, 0) give
      // (0, 0, 1).
      return MValue{3,
                    1,
                    {u[1] * v[2] + minus * u[2] * v[1], u[2] * v[0] + minus * u[0] * v[2],
                     u[0] * v[1] + minus * u[1] * v[0]}};
    }
    default:
      // A type without a case has no value, so a test that meets one fails instead of passing
      // unchecked.
      return std::nullopt;
  }
}

}  // namespace matrix_truth_detail

inline std::optional<MValue> EvalMatrix(const Memory& m, Expr x, const MatrixPoint& p) {
  return matrix_truth_detail::eval(m, x, p);
}

// Expects a and b to have the same exact value at several random points.
inline ::testing::AssertionResult SameMatrixValue(const Memory& m, Expr a, Expr b,
                                                  const MatrixShapes& shapes, int points = 3) {
  // The union of both sides, since a symbol that simplification removed from one side still needs
  // a value on the other.
  std::set<std::int32_t> symbols;
  truth_detail::collectSymbols(m, a, symbols);
  truth_detail::collectSymbols(m, b, symbols);
  // The fixed seed repeats the generator's sequence on each run, so a failure can be reproduced.
  std::mt19937 rng(20261215);
  int checked = 0;
  // Points lost to poles use up attempts too, so at most 20 are drawn for the requested number of
  // comparisons.
  for (int attempt = 0; attempt < 20 && checked < points; ++attempt) {
    MatrixPoint p;
    for (const std::int32_t s : symbols) {
      const auto shape = shapes.find(s);
      if (shape == shapes.end()) {
        p.scalars[s] = truth_detail::randomValue(rng);
        continue;
      }
      const MatrixSymbol& ms = shape->second;
      MValue v = MValue::Zero(ms.rows, ms.cols);
      for (Algebraic& e : v.e) {
        Gauss g = truth_detail::randomValue(rng);
        // Dropping the imaginary part keeps the promise that rules for real matrices rely on.
        if (ms.real) g.im = 0;
        e = Algebraic(g);
      }
      p.matrices[s] = v;
    }
    try {
      const auto va = EvalMatrix(m, a, p), vb = EvalMatrix(m, b, p);
      if (!va || !vb) return ::testing::AssertionFailure() << "cannot evaluate";
      if (!(*va == *vb)) {
        return ::testing::AssertionFailure()
               << "values differ: " << va->Text() << " and " << vb->Text();
      }
      // Reached only when both sides were defined and equal.
      ++checked;
    } catch (const Undefined&) {
      // A pole at this point: draw another.
    }
  }
  // Too few comparisons count as a failure, even if those that were made agreed.
  if (checked < points) return ::testing::AssertionFailure() << "no point where both are defined";
  return ::testing::AssertionSuccess();
}

}  // namespace ng::testing
