#include "ng/linalg/atom_minors.h"

#include <bit>
#include <cstdint>

#include "ng/eval/error.h"

namespace ng {

std::vector<AtomPolynomial> atomMinors(MemoryContext& run, const AtomMatrix& a, int largest,
                                       bool fromTop, bool keepAll) {
  const int n = a.N;
  const std::uint32_t full = (1u << n) - 1;
  std::vector<AtomPolynomial> minors(std::size_t{full} + 1);
  minors[0] = AtomPolynomial::Constant(1);
  std::vector<AtomPower> scratch;
  for (int k = 1; k <= largest; ++k) {
    // The row the minors of k rows add: expanded along it, the k-th from the
    // top or from the bottom, whose cofactor sign starts at + on the first
    // row of the block and alternates along the columns.
    const int r = fromTop ? k - 1 : n - k;
    const std::int64_t first = fromTop && (k - 1) % 2 != 0 ? -1 : 1;
    for (std::uint32_t s = 1; s <= full; ++s) {
      if (std::popcount(s) != k) continue;
      run.Mem();  // a cancelled run stops here
      AtomPolynomial& out = minors[s];
      std::int64_t sign = first;
      for (int j = 0; j < n; ++j) {
        const std::uint32_t bit = 1u << j;
        if ((s & bit) == 0) continue;
        const AtomPolynomial& e = a.at(r, j);
        const AtomPolynomial& rest = minors[s ^ bit];
        if (!e.Terms().empty() && !rest.Terms().empty()) out.AddProduct(e, rest, sign, scratch);
        sign = -sign;
      }
      if (out.Terms().size() > Memory::kMaxOperands &&
          out.NonZeroTerms() > Memory::kMaxOperands) {
        run.Error(ErrorType::TooManyOperands);
      }
      if (out.Zero()) out = AtomPolynomial();
    }
    if (keepAll) continue;
    // The minors of one row fewer are not needed again.
    for (std::uint32_t s = 0; s <= full; ++s) {
      if (std::popcount(s) == k - 1) minors[s] = AtomPolynomial();
    }
  }
  return minors;
}

}  // namespace ng
