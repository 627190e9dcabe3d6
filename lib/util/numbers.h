#pragma once
// Integer and floating-point helpers with fixed edge behaviour.

#include <array>
#include <cmath>
#include <concepts>
#include <limits>
#include <tuple>
#include <utility>

#include "util/panic.h"

namespace util {

// Stops with "assertion failed" unless low <= x < high.
template <std::integral T>
void AssertRange(T x, T low, T high) {
  Assert(low <= x && x < high, "assertion failed");
}

template <std::integral T>
constexpr T Clamp(T x, T low, T high) {
  return x < low ? low : x > high ? high : x;
}

// Like Clamp; a NaN is returned unchanged.
inline double ClampF(double x, double low, double high) {
  return x < low ? low : x > high ? high : x;
}

// |x|; the most negative value, whose negation overflows, stops with
// "invalid argument".
template <std::signed_integral T>
T Abs(T x) {
  Assert(x != std::numeric_limits<T>::min(), "invalid argument");
  return x < 0 ? -x : x;
}

// The midpoint of two non-negative integers rounded down, without overflow.
template <std::integral T>
constexpr T Middle(T a, T b) {
  return (a & b) + (a ^ b) / 2;
}

// value1 when x equals key1, else value2 when x equals key2; any other x stops
// with "invalid argument".
template <class K, class V>
V Switch2(const K& x, const K& key1, V value1, const K& key2, V value2) {
  if (x == key1) return value1;
  if (x == key2) return value2;
  Panic("invalid argument");
}

template <class T>
std::pair<T, T> Unpack(const std::array<T, 2>& a) {
  return {a[0], a[1]};
}

template <class T>
std::tuple<T, T, T> Unpack3(const std::array<T, 3>& a) {
  return {a[0], a[1], a[2]};
}

// The zero value of T: the "no value" returned beside a failure.
template <class T>
T Nil() {
  return T{};
}

}  // namespace util
