#pragma once
// The numeric matrix arithmetic of one sample, on dense row-major grids of
// decimal complex numbers: what numeric evaluation runs once per sample for
// the matrix operations of an expression.
//
// Shapes are the caller's business: every operation states the shapes it
// accepts and asserts them. Results are written into a span the caller
// provides (of the stated size), so a result can be built directly in the
// storage that will keep it. The undefined flag is handed to every decimal
// operation; it is only ever set.
//
// Zero means exactly zero (both parts): there is no tolerance, so a pivot of
// 1E-30 is used as it is. The eliminations take the first row with an entry
// that is not exactly zero as the pivot row, like the exact algebra does.

#include <cstdint>
#include <span>

#include "df/complex.h"
#include "util/panic.h"

namespace ng {

// A read-only rows × cols grid, row by row.
struct ComplexGridRef {
  const df::Complex* data = nullptr;
  int rows = 0;
  int cols = 0;

  const df::Complex& at(int i, int j) const { return data[i * cols + j]; }
  int count() const { return rows * cols; }
  bool square() const { return rows == cols; }
};

inline ComplexGridRef gridRef(std::span<const df::Complex> elements, int rows, int cols) {
  util::Assert(rows > 0 && cols > 0 && elements.size() == static_cast<std::size_t>(rows) * cols,
               "invalid argument");
  return ComplexGridRef{elements.data(), rows, cols};
}

// out = a + b, element by element; equal shapes, out of that size.
void addGrid(ComplexGridRef a, ComplexGridRef b, std::span<df::Complex> out, bool* flag);

// out = a · b (a.rows × b.cols); a.cols = b.rows. Each element accumulates
// its products from complex zero in index order.
void multiplyGrid(ComplexGridRef a, ComplexGridRef b, std::span<df::Complex> out, bool* flag);

// out (a's shape, square) = the identity.
void identityGrid(int n, std::span<df::Complex> out);

// out = a^k for a square a, by squaring from the lowest bit starting from
// the identity (k = 0 gives the identity, k = 1 a copy of a). The magnitude
// is unsigned so that the power 2^31 of a 32-bit exponent needs no negation.
void powerGrid(ComplexGridRef a, std::uint32_t k, std::span<df::Complex> out, bool* flag);

// out = a^-1 by Gauss-Jordan elimination beside the identity; false when a
// column has no entry that is not exactly zero on or below the diagonal
// (out is then unspecified). Square a.
bool inverseGrid(ComplexGridRef a, std::span<df::Complex> out, bool* flag);

// The determinant by Gaussian elimination (each row swap negates it); zero
// when a column has no pivot. Square a.
df::Complex determinantGrid(ComplexGridRef a, bool* flag);

// The sum of the diagonal. Square a.
df::Complex traceGrid(ComplexGridRef a, bool* flag);

// out (a.cols × a.rows) = the conjugate transpose.
void conjugateTransposeGrid(ComplexGridRef a, std::span<df::Complex> out);

// √(Σ Re(x·conj x)) over all elements in order: the Frobenius norm, the
// Euclidean norm of a vector.
df::Real euclidNormGrid(ComplexGridRef a, bool* flag);

// Σ a_i·b_i without conjugation; both column vectors of one length.
df::Complex dotGrid(ComplexGridRef a, ComplexGridRef b, bool* flag);

// out (3 × 1) = a × b; both 3 × 1.
void crossGrid(ComplexGridRef a, ComplexGridRef b, std::span<df::Complex> out, bool* flag);

}  // namespace ng
