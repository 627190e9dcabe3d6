#include "ng/simplify/lognum.h"

namespace ng {

LogSplit logNum(Int32 b, Int32 x) {
  if (b.V == 0 || b.V == 1 || b.V == -1 || x.V <= 0) return {};
  std::int32_t rest = x.V;
  std::int32_t k = 0;
  while (Mod(rest, b.V) == 0) {
    rest = Div(rest, b.V);
    ++k;
  }
  if (k < 1 || rest <= 0) return {};
  return {Int32{k}, Int32{rest}, true};
}

LogSplit2 logNum2(Int32 b, Int32 p, Int32 q) {
  if (const LogSplit s = logNum(b, p); s.Ok) return {s.K, s.Rest, q, true};
  if (const LogSplit s = logNum(b, q); s.Ok) return {Int32{-s.K.V}, p, s.Rest, true};
  return {};
}

RootSplit rootNum(Int32 n, Int32 x) {
  if (n.V < 2 || x.V <= 0) return {};
  const auto factors = Factor(x.V).second;
  // Both products divide x, so neither can overflow.
  std::int32_t out = 1, in = 1;
  bool reducible = false;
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
