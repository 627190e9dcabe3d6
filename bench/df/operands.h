#pragma once
// Operands shared by the wrapper benchmarks and the raw library calls beside
// them, so that both run on the same values.

#include <string>
#include <vector>

#include "df/real.h"

namespace df_bench {

inline constexpr int kCount = 1024;

struct Operands {
  std::vector<df::Real> a, b;            // 34-digit values, b nonzero
  std::vector<df::Real> small;           // |x| ≤ 10, for Exp and Sin
  std::vector<df::Real> positive;        // (0, 1E+6), for Log
  std::vector<df::Real> base, exponent;  // (0.1, 10) and (−5, 5), for Pow
  std::vector<std::string> texts;        // standard strings of a
};

const Operands& operands();

}  // namespace df_bench
