#pragma once
// The range facts that the power and logarithm rules ask about the parts of
// the one node they rewrite. A fact holds only when range inference proves
// it: a value of unknown sign is neither positive nor negative, a matrix is
// not real.
//
// A rule asks a few questions about small subtrees, often about the same part
// twice: the first parts asked about are remembered, their subtrees are not
// (a hash table of every node visited, made and freed again for each node
// rewritten, cost more than the inference it saved: about a tenth of
// simplifying a series argument).

#include <array>
#include <cstddef>
#include <utility>

#include "ng/analysis/range_inference.h"
#include "ng/run/memory_context.h"
#include "ng/simplify/inspect.h"
#include "ng/simplify/simplify.h"
#include "ng/store/expr.h"
#include "ng/store/num_quotient.h"
#include "ng/symbols/range.h"
#include "util/panic.h"

namespace ng {

class RuleRanges {
 public:
  explicit RuleRanges(MemoryContext& ctx) : ctx_(ctx) {}
  RuleRanges(const RuleRanges&) = delete;
  RuleRanges& operator=(const RuleRanges&) = delete;

  Range Of(Expr x) { return rangeAt(x, 0); }

  bool Real(Expr x) {
    const Range r = Of(x);
    return r.Scalar() && r.Real();
  }
  bool IntegerValued(Expr x) {
    const Range r = Of(x);
    return r.Scalar() && r.Integer();
  }
  // Real with a sign (zero is not excluded: x^2 is positive).
  bool Positive(Expr x) { return Of(x).Plus(); }
  bool Negative(Expr x) { return Of(x).Minus(); }

 private:
  // The range inference gives p/q, without setting an inference up; checked
  // against it when shortcuts are audited.
  Range quotientRange(Expr x, NumQuotient q) {
    const Range r = q.P == 0 ? kRangeZero
                    : (q.P > 0) == (q.Q > 0) ? kRangePositiveReal
                                             : kRangeNegativeReal;
    if (auditingShortcuts()) [[unlikely]] {
      if (inferRange(ctx_, x) != r) util::Panic("the range of a literal quotient differs");
    }
    return r;
  }

  // Of for a node depth levels below the one asked about.
  Range rangeAt(Expr x, int depth) {
    // Integer literals, the most common operands, at once.
    if (x.Type == ExprType::Integer) {
      return x.Value > 0 ? kRangePositiveInteger : x.Value < 0 ? kRangeNegativeInteger : kRangeZero;
    }
    // And the exponents of roots, 1/2 above all, as inference finds them: a
    // quotient of integers is real, signed by its two signs.
    if (const NumQuotient q = unDivNum(ctx_.Mem(), x); q.Ok) return quotientRange(x, q);
    const Expr key = x.WithFlags(0);
    for (std::size_t i = 0; i < count_; ++i) {
      if (seen_[i].first == key) return seen_[i].second;
    }
    const Range r = combined(x, depth);
    if (count_ < seen_.size()) seen_[count_++] = {key, r};
    return r;
  }

  // The range of x as inference gives it. A symbol's is its table entry,
  // which inference would look up after setting itself up. A small node of
  // the kinds the rules ask about (1 + t^2 and t^2 of a root of their
  // quotient, say) is combined from its operands' ranges, which are kept:
  // the rules ask about those parts next. Anything else, and any part below
  // the first levels, is inferred whole: its own parts are not asked about,
  // and checking each level of a deep tree against inference would walk it
  // once per level.
  Range combined(Expr x, int depth) {
    if (x.Type == ExprType::Symbol) return SymbolRange(x.Value, ctx_.symbolContext().rangeInfo());
    if (depth >= kCombinedLevels) return inferRange(ctx_, x);
    const Memory& m = ctx_.Mem();
    const auto part = [this, depth](Expr o) { return rangeAt(o, depth + 1); };
    Range r;
    switch (x.Type) {
      case ExprType::Pow: {
        const auto [b, e] = m.Take2(x);
        const Range rb = part(b);
        r = powerR(rb, part(e), m, e);
        break;
      }
      case ExprType::Div: {
        const auto [n, d] = m.Take2(x);
        const Range rn = part(n);
        r = quotientR(rn, part(d));
        break;
      }
      case ExprType::Add:
      case ExprType::Mul: {
        if (x.Size > kFoldedOperands) return inferRange(ctx_, x);
        const bool product = x.Type == ExprType::Mul;
        r = product ? kRangePositiveInteger : kRangeZero;
        for (const Expr o : m.List(x)) {
          r = product ? mulR(r, part(o), nullptr) : addR(r, part(o), nullptr);
        }
        break;
      }
      default:
        return inferRange(ctx_, x);
    }
    if (auditingShortcuts()) [[unlikely]] {
      if (inferRange(ctx_, x) != r) util::Panic("a range combined from parts differs");
    }
    return r;
  }

  // Sums and products of more terms are inferred whole: their parts, each
  // remembered, would crowd out the few the rules ask about.
  static constexpr int kFoldedOperands = 3;
  // The levels combined from parts: a root of (1 + t^2)/t^2 reads t^2 at the
  // third.
  static constexpr int kCombinedLevels = 3;

  MemoryContext& ctx_;
  std::array<std::pair<Expr, Range>, 6> seen_{};
  std::size_t count_ = 0;
};

}  // namespace ng
