#pragma once
// Views of a series that its operations work on: the series moved to start
// at the power 0, and its constant term split from the rest. They copy the
// coefficient handles, never the nodes.

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "ng/calculus/local_repr.h"
#include "ng/store/expr.h"
#include "util/panic.h"

namespace ng {

// A series with a negative start read as starting at 0, with the shift that
// moved it there; any other series as it is, with the shift 0.
inline std::pair<localRepr, std::int32_t> shift0(const localRepr& r) {
  if (r.start >= 0) return {r, 0};
  return {localRepr{0, r.coeff}, -r.start};
}

// Any series read as starting at the power 0.
inline localRepr move0(const localRepr& r) {
  return localRepr{0, r.coeff};
}

// The constant term c0 and the rest (from the power 1 on; none when there is
// nothing after c0) of a series without a pole; a negative start is a
// programming error ("invalid usage").
struct localSlice {
  Expr c0;
  std::optional<localRepr> rest;
};
inline localSlice slice1(const localRepr& r) {
  if (r.start < 0) util::Panic("invalid usage");
  if (r.start > 0) return {Expr::Integer(0), r};
  if (r.coeff.size() == 1) return {r.coeff[0], std::nullopt};
  return {
      r.coeff[0],
      localRepr{1, localCoefficients(std::span<const Expr>(r.coeff.begin() + 1, r.coeff.end()))}};
}

// slice1(move0(r)) without the intermediate copy.
inline localSlice slice1Moved(const localRepr& r) {
  if (r.coeff.size() == 1) return {r.coeff[0], std::nullopt};
  return {
      r.coeff[0],
      localRepr{1, localCoefficients(std::span<const Expr>(r.coeff.begin() + 1, r.coeff.end()))}};
}

}  // namespace ng
