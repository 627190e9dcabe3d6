/*
 * Collects the integer radicals of a factor list by index and multiplies their bases, so that
 * 2^(1/2), x, 3^(1/2), 5^(1/3) gives the groups (2, 6) and (3, 5) with x left over.
 */
#include "ng/coefficients.h"

#include "ng/num_quotient.h"
#include "util/panic.h"

namespace ng {

namespace {

// The base n > 0 and index q of an integer radical n^(1/q), or q = 0.
std::pair<std::int32_t, std::int32_t> integerRadical(const Memory& m, Expr x) {
  if (x.Type != ExprType::Pow) return {0, 0};
  const auto [b, y] = m.Take2(x);
  if (b.Type != ExprType::Integer || b.Value <= 0) return {0, 0};
  const NumQuotient f = unDivNum(m, y);
  if (!f.Ok) return {0, 0};
  util::Assert(f.P == 1, "");
  return {b.Value, f.Q};
}

}  // namespace

RootGroups shiftAllRootNum(const Memory& m, std::span<const Expr> list, bool* overflow) {
  RootGroups out;
  int joined = 0;
  for (const Expr x : list) {
    const auto [n, q] = integerRadical(m, x);
    if (q == 0) {
      out.Others.push_back(x);
      continue;
    }
    ++joined;
    auto it = out.Groups.begin();
    while (it != out.Groups.end() && it->first < q) ++it;
    // A new group starts at the neutral factor 1, inserted where the indices stay ascending.
    if (it == out.Groups.end() || it->first != q) it = out.Groups.insert(it, {q, Int32{1}});
    it->second.V = Mul(it->second.V, n, overflow);
  }
  // A lone radical has nothing to combine with: the partly filled out is dropped and the list
  // returned whole, the radical in its old place.
  if (joined < 2) return RootGroups{{}, {list.begin(), list.end()}};
  return out;
}

}  // namespace ng
