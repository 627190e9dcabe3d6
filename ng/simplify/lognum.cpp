/*
 * Splits 32-bit integers and fractions exactly, by repeated division in logNum and logNum2 and by
 * comparing or dividing prime exponents in rationalLog and rootNum. No state is kept between
 * calls, and input that does not split comes back as a default result with Ok false.
 */
#include "ng/simplify/lognum.h"

#include <cstdlib>
#include <map>

namespace ng {

namespace {

// The prime exponents of p/q, those of q negated.
std::map<std::int32_t, std::int32_t> primeExponents(Int32 p, Int32 q) {
  std::map<std::int32_t, std::int32_t> exponents;
  for (const auto& [prime, k] : Factor(p.V).second) exponents[prime.V] += k.V;
  for (const auto& [prime, k] : Factor(q.V).second) exponents[prime.V] -= k.V;
  return exponents;
}

}  // namespace

LogSplit logNum(Int32 b, Int32 x) {
  // Dividing by 1 or -1 would never end the loop below.
  if (b.V == 0 || b.V == 1 || b.V == -1 || x.V <= 0) return {};
  std::int32_t rest = x.V;
  std::int32_t k = 0;
  while (Mod(rest, b.V) == 0) {
    rest = Div(rest, b.V);
    ++k;
  }
  // A negative base flips the sign at each step: 12 with base -2 goes to -6, then 3, giving K = 2.
  if (k < 1 || rest <= 0) return {};
  return {Int32{k}, Int32{rest}, true};
}

LogSplit2 logNum2(Int32 b, Int32 p, Int32 q) {
  if (const LogSplit s = logNum(b, p); s.Ok) return {s.K, s.Rest, q, true};
  if (const LogSplit s = logNum(b, q); s.Ok) return {Int32{-s.K.V}, p, s.Rest, true};
  return {};
}

RationalLog rationalLog(Int32 bp, Int32 bq, Int32 xp, Int32 xq) {
  // Unequal bp and bq leave b at least one prime, so begin() below is valid.
  if (bp.V <= 0 || bq.V <= 0 || xp.V <= 0 || xq.V <= 0 || bp.V == bq.V) return {};
  const auto b = primeExponents(bp, bq), x = primeExponents(xp, xq);
  if (b.size() != x.size()) return {};
  // x's exponents must be one multiple P/Q of b's, prime by prime.
  const std::int32_t first = b.begin()->second, ratio = x.begin()->second;
  for (auto i = b.begin(), j = x.begin(); i != b.end(); ++i, ++j) {
    if (i->first != j->first) return {};
    if (std::int64_t{j->second} * first != std::int64_t{ratio} * i->second) return {};
  }
  // Exponents are small: nothing here overflows.
  const std::int32_t g = std::abs(GCD(ratio, first)) * (first < 0 ? -1 : 1);
  // g carries the sign of first, keeping Q positive: base 1/3 and 27 give 3 and -1, hence -3/1.
  return {ratio / g, first / g, true};
}

RootSplit rootNum(Int32 n, Int32 x) {
  if (n.V < 2 || x.V <= 0) return {};
  const auto factors = Factor(x.V).second;
  // Both products divide x, so neither can overflow.
  std::int32_t out = 1, in = 1;
  bool reducible = false;
  // For n = 2, 72 = 2^3 * 3^2 gives out = 6, in = 2.
  for (const auto& [p, e] : factors) {
    const std::int32_t whole = e.V / n.V;
    if (whole >= 1) reducible = true;
    out = Mul(out, Pow(p.V, whole, nullptr), nullptr);
    in = Mul(in, Pow(p.V, e.V % n.V, nullptr), nullptr);
  }
  if (!reducible) return {};
  return {Int32{out}, Int32{in}, true};
}

}  // namespace ng
