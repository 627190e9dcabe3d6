#pragma once
// The engine options of a document: built from the document's options,
// copied into every run and never changed during one.

#include <cstdint>

namespace ng {

struct Options {
  // 0 never expand, 1 expand automatically, 2 always expand.
  std::int32_t ExpandPolicy = 0;
  // 0 never, 1 over a common base, 2 over a common base with the greatest
  // common divisor.
  std::int32_t DenominatorPolicy = 0;
  bool IndependentTangent = false;
  bool PreferSineSquared = false;
  bool ChainRuleOnFallbackDeps = false;
  bool NumericIntegralEnabled = false;
  bool DiffIntoIntegral = false;
  bool CalculusOnUnknownPower = false;
  bool CasualSubst = false;
  bool AlwaysMergePower = false;
  bool CancelArcTrig = false;

  friend bool operator==(const Options&, const Options&) = default;
};

}  // namespace ng
