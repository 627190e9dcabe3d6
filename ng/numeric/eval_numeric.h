#pragma once
// Numeric evaluation: the value of an engine expression in 34-digit decimal
// complex arithmetic, with its unit, for n samples at once (one for a
// worksheet line, one per graph point or quadrature point). Every node is
// evaluated once into a Numeric holding all n samples, from the values of its
// operands, so the cost of an expression is its number of distinct nodes
// times n and each node allocates one list.
//
// Failures never throw: they set flags in the evaluation's NumericException,
// which nothing clears, and make the node's value absent (sums and products
// keep a value, NaN in the failed samples). Only the entry points of the
// engine turn flags into error codes.
//
// Variables that vary between samples (a graph's variable, an integration
// variable, a substituted variable) are bindings from symbol code to value;
// a bound value holds n samples and carries no flag.

#include <cstdint>
#include <unordered_map>
#include <utility>

#include "ctn/map.h"
#include "ng/store/expr.h"
#include "ng/values/numeric.h"

namespace ng {

class MemoryContext;

// Symbol code → value; a present key may hold no value (a substitution whose
// value failed). Persistent: binding a variable gives a new map.
using NumericBindings = ctn::Map<std::int32_t, OptNumeric>;

// The results of one evaluation by node, flags of the handle ignored, absent
// results included. One cache serves one set of bindings and one n.
class NumericCache {
 public:
  // The stored result, or null when the node has none yet.
  const OptNumeric* Read(Expr x) const {
    const auto it = map_.find(key(x));
    return it == map_.end() ? nullptr : &it->second;
  }
  void Write(Expr x, const OptNumeric& v) { map_.insert_or_assign(key(x), v); }

 private:
  static Expr key(Expr x) { return x.WithFlags(0); }
  std::unordered_map<Expr, OptNumeric> map_;
};

// The value of x for one sample, without bindings; never absent (a failed
// value carries only its flags).
Numeric EvalN(MemoryContext& run, Expr x);
// The value of x for n samples under the bindings, its unit simplified and
// the values converted to it; never absent.
Numeric EvalN2(MemoryContext& run, Expr x, const NumericBindings& bindings, int n);

// The recursive step: x for n ≥ 1 samples under the bindings, with the flags
// of F and, when C is given, the cache C (read first, written on return).
OptNumeric evalN(MemoryContext& run, Expr x, const NumericBindings& bindings, NumericCache* C,
                 int n, NumericException& F);

// The one exact 32-bit integer that x has in every sample: an integer literal
// directly, anything else evaluated, converted to the empty unit (flag 1 for
// a dimension) and read with getSingleInt32. False without a flag of its own.
std::pair<std::int32_t, bool> singleInt32(MemoryContext& run, Expr x,
                                          const NumericBindings& bindings, NumericCache* C, int n,
                                          NumericException& F);

}  // namespace ng
