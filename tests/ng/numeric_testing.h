#pragma once
// Helpers of the numeric-value tests: lists and values from decimal texts,
// and distances measured against expected texts.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "df/complex.h"
#include "df/text.h"
#include "ng/values/complex_list.h"
#include "ng/values/numeric.h"

namespace numeric_testing {

// The exception flags a numeric evaluation may raise: none, flag 0 (not
// available) and flag 1 (units that do not add up).
inline constexpr ng::NumericException kNoFlags{};
inline constexpr ng::NumericException kFlag0{true, false, false, false};
inline constexpr ng::NumericException kFlag1{false, true, false, false};

inline df::Real R(const char* text) {
  return df::MustLoad(text);
}

// A complex value from its parts' texts.
inline df::Complex C(const char* re, const char* im = "0") {
  return df::Complex{R(re), R(im)};
}

inline ng::ComplexList listOf(std::initializer_list<df::Complex> values) {
  ng::ComplexListBuilder b(static_cast<int>(values.size()));
  int i = 0;
  for (const df::Complex& z : values) b[i++] = z;
  return std::move(b).Done();
}

// A scalar value of one real sample per text.
inline ng::Numeric scalar(std::initializer_list<const char*> texts, ng::Unit unit) {
  std::vector<df::Complex> v;
  for (const char* t : texts) v.push_back(C(t));
  ng::ComplexListBuilder b(static_cast<int>(v.size()));
  for (std::size_t i = 0; i < v.size(); ++i) b[static_cast<int>(i)] = v[i];
  return ng::Numeric::Scalar(std::move(unit), std::move(b).Done());
}

inline std::string show(const df::Complex& z) {
  std::ostringstream out;
  out << z;
  return out.str();
}

// |got − expected| / |expected| (|expected| = 0 compares absolutely).
inline double relativeError(const df::Complex& got, const df::Complex& expected) {
  if (got.Bad() || expected.Bad()) return INFINITY;
  const df::Complex d = df::SubC(got, expected, nullptr);
  const df::Real e = df::AbsC(d, nullptr);
  const df::Real m = df::AbsC(expected, nullptr);
  if (m.ExactlyZero()) return e.Float64();
  return df::Div(e, m, nullptr).Float64();
}

// Exactly equal values, part by part (cohorts may differ).
inline bool sameValue(const df::Complex& a, const df::Complex& b) {
  return df::ExactlyEqual(a.X, b.X) && df::ExactlyEqual(a.Y, b.Y);
}

}  // namespace numeric_testing
