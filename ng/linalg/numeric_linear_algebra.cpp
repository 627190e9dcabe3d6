/*
 * Checks operands and shapes for matrix arithmetic and leaves the number work to the grid
 * functions. Missing operands are settled before shapes are compared; build then allocates the
 * result and a lambda lets the grid function write straight into it. The flag is passed down
 * through the calls and only ever set to true here, so one flag can collect failures over several
 * operations.
 */
#include "ng/linalg/numeric_linear_algebra.h"

#include <utility>

#include "ng/linalg/complex_grid.h"

namespace ng {

namespace {

struct Shape {
  int rows = 1;
  int cols = 1;
  bool square() const { return rows == cols; }
  friend bool operator==(Shape, Shape) = default;
};

// A missing matrix counts as 1 × 1.
Shape shapeOf(const OptMatrix& m) {
  if (!m) return {};
  const auto [rows, cols] = m->size2();
  return {rows, cols};
}

ComplexGridRef gridOf(const matrix& m) {
  return gridRef(m.elements.Span(), m.rows(), m.rowSize);
}

// A new matrix of the shape, its elements written by fill(span).
template <class Fill>
matrix build(Shape s, Fill&& fill) {
  // Only the row length and the elements are stored, so the element count must be exactly rows
  // times cols.
  ComplexListBuilder out(s.rows * s.cols);
  fill(out.Span());
  return matrix{s.cols, std::move(out).Done()};
}

OptMatrix raise(bool* flag) {
  // With a null flag the caller sees the failure only in the returned value.
  if (flag != nullptr) *flag = true;
  return std::nullopt;
}

}  // namespace

OptMatrix matrixAdd(const OptMatrix& a, const OptMatrix& b, bool* flag) {
  if (!a || !b) return std::nullopt;
  const Shape s = shapeOf(a);
  if (shapeOf(b) != s) return raise(flag);
  return build(s, [&](std::span<df::Complex> out) { addGrid(gridOf(*a), gridOf(*b), out, flag); });
}

OptMatrix matrixMultiply(const OptMatrix& a, const OptMatrix& b, bool* flag) {
  if (!a || !b) return std::nullopt;
  const Shape sa = shapeOf(a), sb = shapeOf(b);
  if (sa.cols != sb.rows) return raise(flag);
  // The outer sizes remain: 2 × 3 times 3 × 4 gives 2 × 4.
  return build({sa.rows, sb.cols}, [&](std::span<df::Complex> out) {
    multiplyGrid(gridOf(*a), gridOf(*b), out, flag);
  });
}

OptMatrix matrixPower(const OptMatrix& m, std::int32_t n, bool* flag) {
  const Shape s = shapeOf(m);
  if (!s.square()) return raise(flag);
  const OptMatrix base = n < 0 ? matrixInverse(m, flag) : m;
  // A missing m with negative n also sets the flag here, though matrixInverse itself returned none
  // without it.
  if (n < 0 && !base) return raise(flag);
  // |n| without negating n: 0 - n in unsigned arithmetic.
  const std::uint32_t e =
      n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
  // The base is already inverted for negative n, so n = -1 returns the inverse here and n = -3
  // goes on to cube it.
  if (e == 1) return base;
  // Comes before the missing check: a missing m counts as 1 × 1, so its zeroth power is the 1 × 1
  // identity.
  if (e == 0) return build(s, [&](std::span<df::Complex> out) { identityGrid(s.cols, out); });
  // A missing matrix multiplies into a missing result.
  if (!base) return std::nullopt;
  return build(s, [&](std::span<df::Complex> out) { powerGrid(gridOf(*base), e, out, flag); });
}

OptMatrix matrixInverse(const OptMatrix& m, bool* flag) {
  if (!m) return std::nullopt;
  const Shape s = shapeOf(m);
  if (!s.square()) return raise(flag);
  bool regular = true;
  matrix inverse =
      build(s, [&](std::span<df::Complex> out) { regular = inverseGrid(gridOf(*m), out, flag); });
  // Singularity is known only after the output has been written, so that matrix is dropped.
  if (!regular) return raise(flag);
  return inverse;
}

std::optional<df::Complex> determinant(const OptMatrix& m, bool* flag) {
  if (!m) return df::ZeroC;
  if (!shapeOf(m).square()) {
    // The empty matrix from raise has the wrong type for this function, so it is called just for
    // the flag.
    raise(flag);
    return std::nullopt;
  }
  return determinantGrid(gridOf(*m), flag);
}

std::optional<df::Complex> trace(const OptMatrix& m, bool* flag) {
  if (!m) return df::ZeroC;
  if (!shapeOf(m).square()) {
    raise(flag);
    return std::nullopt;
  }
  return traceGrid(gridOf(*m), flag);
}

OptMatrix conjugateTranspose(const OptMatrix& m) {
  if (!m) return std::nullopt;
  const Shape s = shapeOf(m);
  return build({s.cols, s.rows},
               [&](std::span<df::Complex> out) { conjugateTransposeGrid(gridOf(*m), out); });
}

df::Real euclidNorm(const OptMatrix& m, bool* flag) {
  if (!m) return df::Zero;
  return euclidNormGrid(gridOf(*m), flag);
}

df::Complex dotProduct(const OptMatrix& a, const OptMatrix& b, bool* flag) {
  if (!a || !b) return df::ZeroC;
  const Shape sa = shapeOf(a), sb = shapeOf(b);
  // Two 1 × 3 rows are refused as well. The zero returned then differs from a true zero product
  // only by the flag.
  if (sa.cols != 1 || sb.cols != 1 || sa.rows != sb.rows) {
    raise(flag);
    return df::ZeroC;
  }
  return dotGrid(gridOf(*a), gridOf(*b), flag);
}

OptMatrix crossProduct(const OptMatrix& a, const OptMatrix& b, bool* flag) {
  if (!a || !b) return std::nullopt;
  constexpr Shape kColumn3{3, 1};
  if (shapeOf(a) != kColumn3 || shapeOf(b) != kColumn3) return raise(flag);
  return build(kColumn3,
               [&](std::span<df::Complex> out) { crossGrid(gridOf(*a), gridOf(*b), out, flag); });
}

}  // namespace ng
