#include "ng/store/int32.h"

#include <algorithm>
#include <cmath>

namespace ng {

std::int32_t Sum(std::span<const std::int32_t> list, bool* flag) {
  std::int32_t sum = 0;
  for (const std::int32_t v : list) sum = Add(sum, v, flag);
  return sum;
}

std::int32_t Pow(std::int32_t a, std::int32_t n, bool* flag) {
  util::Assert(n >= 0, "invalid argument");
  // The base is squared only while higher exponent bits remain: every square
  // taken divides the result, so no square overflows unless the result does.
  std::int32_t result = 1;
  std::int32_t base = a;
  while (true) {
    if (n & 1) {
      result = Mul(result, base, flag);
      if (result == 0 && a != 0) return 0;  // overflowed
    }
    n >>= 1;
    if (n == 0) return result;
    base = Mul(base, base, flag);
    if (base == 0 && a != 0) return 0;
  }
}

std::int32_t Factorial(std::int32_t n, bool* flag) {
  static constexpr std::int32_t kTable[13] = {
      1, 1, 2, 6, 24, 120, 720, 5040, 40320, 362880, 3628800, 39916800, 479001600,
  };
  util::Assert(n >= 0, "invalid argument");
  if (n <= 12) return kTable[n];
  return checked(std::int64_t{kMaxInt32} + 1, flag);
}

namespace {

// The least r with r^2 >= n, for 0 <= n <= 2^31. The double estimate is
// within one of the answer; the loops settle it exactly.
std::int64_t ceilSqrt64(std::int64_t n) {
  if (n < 3) return n;
  auto r = static_cast<std::int64_t>(std::ceil(std::sqrt(static_cast<double>(n))));
  while (r > 1 && (r - 1) * (r - 1) >= n) --r;
  while (r * r < n) ++r;
  return r;
}

}  // namespace

std::int32_t CeilSqrt(std::int32_t n) {
  util::Assert(n >= 0, "invalid argument");
  return static_cast<std::int32_t>(ceilSqrt64(n));
}

std::pair<std::int32_t, std::vector<std::pair<Int32, Int32>>> Factor(std::int32_t n) {
  std::vector<std::pair<Int32, Int32>> factors;
  if (n == 0) return {0, factors};
  // 64-bit so that even -2147483648 factors without overflow.
  std::int64_t m = n < 0 ? -std::int64_t{n} : std::int64_t{n};
  if (m == 1) return {Sgn(n), factors};
  if (m == 2 || m == 3) {
    factors.push_back({Int32{static_cast<std::int32_t>(m)}, Int32{1}});
    return {Sgn(n), factors};
  }
  const std::int64_t bound = ceilSqrt64(m);
  for (std::int64_t i = 2; i <= std::min(m, bound); i += (i == 2 ? 1 : 2)) {
    std::int32_t k = 0;
    while (m % i == 0) {
      m /= i;
      ++k;
    }
    if (k > 0) factors.push_back({Int32{static_cast<std::int32_t>(i)}, Int32{k}});
  }
  if (m > 1) factors.push_back({Int32{static_cast<std::int32_t>(m)}, Int32{1}});
  return {Sgn(n), factors};
}

}  // namespace ng
