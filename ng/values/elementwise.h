#pragma once
// One decimal operation run over all samples of a numeric value: each
// function takes the operation, its input list(s), the undefined flag of the
// evaluation (flag 0, handed to every decimal operation) and the sample count
// n, and returns a new list of n values, or an absent list when an input is
// absent. Each input must hold at least n values.
//
// The real forms (applyR1, applyR1TT, applyR2) pass only the real parts to
// their operation; the forms with a real result store it with imaginary part
// zero. The operations are function objects, so the loops inline them.

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "df/complex.h"
#include "ng/values/complex_list.h"
#include "ng/values/numeric.h"
#include "util/panic.h"

namespace ng {

namespace detail {

inline void checkSamples(const ComplexList& x, int n) {
  util::Assert(n >= 0 && x.size() >= n, "");
}

// A new list whose value i is at(i).
template <class At>
ComplexList generate(int n, At&& at) {
  ComplexListBuilder out(n);
  df::Complex* d = out.data();
  for (int i = 0; i < n; ++i) d[i] = at(i);
  return std::move(out).Done();
}

template <class At>
ComplexList map1(const ComplexList& x, int n, At&& at) {
  if (!x) return {};
  checkSamples(x, n);
  const df::Complex* s = x.data();
  return generate(n, [&](int i) { return at(s[i]); });
}

}  // namespace detail

// f(x, flag) → complex.
template <class F>
ComplexList apply1(F&& f, const ComplexList& x, bool* flag, int n) {
  return detail::map1(x, n, [&](const df::Complex& z) { return f(z, flag); });
}
// f(x) → complex, without a flag.
template <class F>
ComplexList apply1F(F&& f, const ComplexList& x, int n) {
  return detail::map1(x, n, [&](const df::Complex& z) { return f(z); });
}
// f(Re x, flag) → real.
template <class F>
ComplexList applyR1(F&& f, const ComplexList& x, bool* flag, int n) {
  return detail::map1(x, n, [&](const df::Complex& z) { return f(z.X, flag).Complex(); });
}
// f(Re x, flag) → real on the samples whose imaginary part is exactly zero,
// g(x, flag) → complex on the others: a real function whose argument's
// imaginary part must not be dropped.
template <class F, class G>
ComplexList applyRC1(F&& f, G&& g, const ComplexList& x, bool* flag, int n) {
  return detail::map1(x, n, [&](const df::Complex& z) {
    return z.Y.ExactlyZero() ? f(z.X, flag).Complex() : g(z, flag);
  });
}
// f(x, flag) → real.
template <class F>
ComplexList applyRr1(F&& f, const ComplexList& x, bool* flag, int n) {
  return detail::map1(x, n, [&](const df::Complex& z) { return f(z, flag).Complex(); });
}
// f(x) → real, without a flag.
template <class F>
ComplexList applyRr1F(F&& f, const ComplexList& x, int n) {
  return detail::map1(x, n, [&](const df::Complex& z) { return f(z).Complex(); });
}
// f(x, t, flag) → complex.
template <class F, class T>
ComplexList apply1T(F&& f, const ComplexList& x, T t, bool* flag, int n) {
  return detail::map1(x, n, [&](const df::Complex& z) { return f(z, t, flag); });
}
// f(Re x, t1, t2, flag) → real.
template <class F, class T1, class T2>
ComplexList applyR1TT(F&& f, const ComplexList& x, T1 t1, T2 t2, bool* flag, int n) {
  return detail::map1(x, n, [&](const df::Complex& z) { return f(z.X, t1, t2, flag).Complex(); });
}

// d[i] = f(a[i], b[i], flag) for every sample, an absent a or b reading as
// NaN + NaN·i; an absent receiver (null data) does nothing. a may be the
// receiver itself: each value is read before it is written.
template <class F>
void writeApply2(std::span<df::Complex> d, F&& f, const df::Complex* a, const df::Complex* b,
                 bool* flag, int n) {
  if (d.data() == nullptr) return;
  util::Assert(n >= 0 && d.size() >= static_cast<std::size_t>(n), "");
  for (int i = 0; i < n; ++i) {
    const df::Complex x = a ? a[i] : df::NaN_C;
    const df::Complex y = b ? b[i] : df::NaN_C;
    d[i] = f(x, y, flag);
  }
}
template <class F>
void writeApply2(std::span<df::Complex> d, F&& f, const ComplexList& a, const ComplexList& b,
                 bool* flag, int n) {
  if (a) detail::checkSamples(a, n);
  if (b) detail::checkSamples(b, n);
  writeApply2(d, f, a ? a.data() : nullptr, b ? b.data() : nullptr, flag, n);
}

// f(a, b, flag) → complex.
template <class F>
ComplexList apply2(F&& f, const ComplexList& a, const ComplexList& b, bool* flag, int n) {
  if (!a || !b) return {};
  ComplexListBuilder out(n);
  writeApply2(out.Span(), f, a, b, flag, n);
  return std::move(out).Done();
}
// f(Re a, Re b, flag) → real.
template <class F>
ComplexList applyR2(F&& f, const ComplexList& a, const ComplexList& b, bool* flag, int n) {
  return apply2([&](const df::Complex& x, const df::Complex& y,
                    bool* fl) { return f(x.X, y.X, fl).Complex(); },
                a, b, flag, n);
}

// f(A, B, flag) → matrix for each pair of sample views; the operation must
// give a matrix for every sample (callers check the shapes first).
template <class F>
MatrixViews applyM2(F&& f, const MatrixViews& a, const MatrixViews& b, bool* flag, int n) {
  if (!a || !b) return std::nullopt;
  util::Assert(static_cast<int>(a->size()) >= n && static_cast<int>(b->size()) >= n, "");
  std::vector<matrix> out;
  out.reserve(n);
  for (int s = 0; s < n; ++s) {
    auto m = f((*a)[s], (*b)[s], flag);
    util::Assert(static_cast<bool>(m), "");
    out.push_back(*std::move(m));
  }
  return out;
}

}  // namespace ng
