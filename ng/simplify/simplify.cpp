#include "ng/simplify/simplify.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <vector>

#include "ng/simplify/expand.h"
#include "ng/simplify/few_exprs.h"
#include "ng/simplify/fixed_point_audit.h"
#include "ng/simplify/simplify_memo.h"
#include "ng/simplify/simplify_rules.h"
#include "ng/simplify/undone_distribution.h"
#include "ng/store/operand_buffer.h"
#include "ng/store/structural_order.h"
#include "ng/store/tree_size.h"
#include "util/panic.h"

namespace ng {

namespace {

// The nesting of Simplify on this thread: operands, and the nodes that the
// rules build and simplify again. Past the limit the evaluation fails with
// an engine error; the guard is undone however Simplify is left.
thread_local int simplifyDepth = 0;
// The deepest nesting reached since the innermost memoised call began.
thread_local int deepestDepth = 0;

class DepthGuard {
 public:
  DepthGuard() {
    if (++simplifyDepth > kMaxSimplifyDepth) [[unlikely]] {
      --simplifyDepth;
      throw Error(ErrorType::RecursionTooDeep);
    }
    if (simplifyDepth > deepestDepth) deepestDepth = simplifyDepth;
  }
  ~DepthGuard() { --simplifyDepth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

// The memo of the outermost call on this thread and the context it serves;
// a nested call over another context goes without it. The memo is reached
// through MemoUse: a thread_local with a constructor is checked for its
// initialisation at every use.
thread_local SimplifyMemo threadMemo;
thread_local const MemoryContext* memoContext = nullptr;

// Whether the memo pays in the outermost call under way. A call of a few
// dozen nodes meets few of them twice (the root of 1 + (1/t)^2, some two
// dozen nodes, meets none, and looking them up cost a tenth of the call),
// so the memo starts after the first nodes, unless the input is large: the
// derivative of a composition, say, holds the derivative of an inner part
// once per use, and the first copy comes early. A large call whose look-ups
// save less work than they cost (a long polynomial of distinct terms, say)
// stops using it. The work of a result is measured in the cells its
// simplification appended. Either way the results are the same.
struct MemoUse {
  static constexpr int kWarmUp = 24;
  // A call that reaches kEarlyStart nodes has its input measured once (a
  // smaller call is not worth the walk); an input of kLargeInput cells or
  // more starts the memo at once. The second node already counts: in a
  // derivative's product rule it is often the inner derivative, met again
  // in the next term.
  static constexpr int kEarlyStart = 2;
  static constexpr int kLargeInput = 64;
  // Look-ups before the memo may find itself not worth its cost: the first
  // look-ups meet the first copy of everything and save nothing.
  static constexpr int kTrial = 128;
  // Cells a look-up must save on average to be worth its cost.
  static constexpr int kCellsPerLookup = 1;
  // The memo, set once the call wants it, and the arena and input of the
  // call, set by its scope.
  SimplifyMemo* memo = nullptr;
  const Memory* memory = nullptr;
  Expr input;
  int nodes = 0;
  int lookups = 0;
  std::int64_t saved = 0;
  bool off = false;

  bool Wanted() {
    if (off) return false;
    if (++nodes == kEarlyStart) {
      if (HasCells(*memory, input, kLargeInput)) nodes = kWarmUp + 1;
    }
    if (nodes <= kWarmUp) return false;
    // Reaching the thread's memo runs its initialisation check, which costs
    // a call of the unit's thread-local set-up: only calls that use it pay.
    if (memo == nullptr) memo = &threadMemo;
    return true;
  }
  void Count(std::int32_t savedCells) {
    ++lookups;
    saved += savedCells;
    if (lookups >= kTrial && saved < std::int64_t{kCellsPerLookup} * lookups) off = true;
  }
};
thread_local MemoUse memoUse;
// Counts the outermost calls on this thread: the stamp of SimplifyCallArena.
thread_local std::uint64_t outermostCalls = 0;

// Opens the memo for an outermost call and empties it when that call is
// left, however it is left.
class MemoScope {
 public:
  MemoScope(const MemoryContext& ctx, Expr input) {
    memoContext = &ctx;
    ++outermostCalls;
    memoUse = MemoUse{};
    memoUse.memory = &ctx.Mem();
    memoUse.input = input;
  }
  ~MemoScope() {
    memoContext = nullptr;
    // Most outermost calls are a few nodes that never reach the memo.
    if (memoUse.lookups > 0) memoUse.memo->Clear();
  }
  MemoScope(const MemoScope&) = delete;
  MemoScope& operator=(const MemoScope&) = delete;
};

// Measures how deep one call nests, keeping the deepest level seen for the
// calls around it.
class DepthProbe {
 public:
  DepthProbe() : outer_(deepestDepth) { deepestDepth = simplifyDepth; }
  ~DepthProbe() {
    if (outer_ > deepestDepth) deepestDepth = outer_;
  }
  int Below(int entry) const { return deepestDepth - entry; }
  DepthProbe(const DepthProbe&) = delete;
  DepthProbe& operator=(const DepthProbe&) = delete;

 private:
  int outer_;
};

inline Expr simplifyWith(MemoryContext& ctx, Expr x, const SimplifyRules& rules);

// The full simplification, once it is known to have the cells of the
// shortcut's result (but for the marks inside, which depend on how each
// part was built).
Expr audited(Expr shortcut, Expr full, const Memory& m) {
  if (!Equal(m, shortcut, full)) util::Panic("a shortcut result differs from its simplification");
  return full;
}

// The operands of a sum or product as a flat list: an operand of the same
// kind that is not simplified yet is spliced in, however deep, so that the
// bracketing of the input plays no part. A simplified one is kept whole: its
// form was settled on its own.
void gatherFlatOperands(const Memory& m, Expr x, FewExprs& out) {
  FewExprs pending;
  for (Expr y = x;;) {
    for (const Expr operand : m.List(y)) {
      (operand.Type == x.Type && !operand.Simplified() ? pending : out).push_back(operand);
    }
    if (pending.empty()) return;
    y = pending.back();
    pending.pop_back();
  }
}

// Once operand `failed` has failed, all those before it having passed: the
// operands after it that come before it in the context's order, simplified
// in that order, so that the first of them to fail raises its failure, as
// simplifying all of them in that order would have.
[[gnu::noinline]] void simplifyEarlierInOrder(MemoryContext& ctx, std::span<const Expr> operands,
                                              std::size_t failed, const SimplifyRules& rules) {
  FewExprs earlier;
  for (std::size_t j = failed + 1; j < operands.size(); ++j) {
    const Expr y = operands[j];
    if (!y.Simplified() && ctx.Compare(y, operands[failed]) < 0) earlier.push_back(y);
  }
  ctx.Sort(std::span<Expr>(earlier.data(), earlier.size()));
  for (const Expr y : earlier) simplifyWith(ctx, y, rules);
}

// Simplifies the operands in place, in their order, but fails as if in the
// context's order: of two failing operands the same one fails first for any
// order of them. Sorting a long sum before simplifying it cost more than the
// rest of its simplification; the order is needed only once one fails, and
// then each operand is still simplified once at most.
void simplifyOperands(MemoryContext& ctx, std::span<Expr> operands, const SimplifyRules& rules) {
  std::size_t i = 0;
  try {
    for (; i < operands.size(); ++i) {
      if (!operands[i].Simplified()) operands[i] = simplifyWith(ctx, operands[i], rules);
    }
  } catch (...) {
    simplifyEarlierInOrder(ctx, operands, i, rules);
    throw;
  }
}

// simplify1 of a sum or product: its flattened operands simplified, so that
// the bracketing of the input plays no part. A product's are sorted by the
// context's order, so that its rule, which reads them in order, sees one list
// for any order of the same operands (the canonical constructors sort, but
// the reader and the raw constructors keep the order as written). A sum's
// rule orders the terms itself where it reads their order: collecting like
// terms, the usual case, gives one sum for any order, and a long sum's sort
// cost more than the collection.
Expr simplifySumOrProduct(MemoryContext& ctx, Expr x, const SimplifyRules& rules) {
  const Memory& m = ctx.Mem();
  const SimplifyRule rule = rules.ForKind(x.Type);
  const bool sum = x.Type == ExprType::Add;
  // Simplified operands in order, as the rules build them: the node is its
  // own rebuilt copy (nothing is spliced, simplified or moved).
  const ExprList stored = m.List(x);
  if (std::all_of(stored.begin(), stored.end(), [](Expr o) { return o.Simplified(); }) &&
      (sum || ctx.InOrder(stored))) {
    const Expr rebuilt{x.Type, 0, x.Size, x.Value};
    return rule ? rule(ctx, rebuilt) : rebuilt;
  }
  FewExprs operands;
  operands.reserve(x.Size);
  gatherFlatOperands(m, x, operands);
  if (operands.size() > static_cast<std::size_t>(Memory::kMaxOperands)) {
    ctx.Error(ErrorType::TooManyOperands);
  }
  simplifyOperands(ctx, std::span<Expr>(operands.data(), operands.size()), rules);
  std::int32_t first = 0;
  if (sum) {
    first = ctx->NewAll(SpanOf(operands));
  } else {
    const MemoryContext::SortedCells cells = ctx.NewSortedL(SpanOf(operands));
    util::Assert(cells.Ok, "");
    first = cells.Index;
  }
  const Expr rebuilt{x.Type, 0, static_cast<std::int16_t>(operands.size()), first};
  return rule ? rule(ctx, rebuilt) : rebuilt;
}

// simplify1 with the rule table at hand: the operands and the node's own
// pass look their rules up without asking for the table again.
Expr simplify1With(MemoryContext& ctx, Expr x, const SimplifyRules& rules) {
  const int arity = Arity(x.Type);
  if (arity == 0) {
    const SimplifyRule rule = rules.ForKind(x.Type);
    return rule ? rule(ctx, x) : x;
  }
  if (x.Type == ExprType::Add || x.Type == ExprType::Mul)
    return simplifySumOrProduct(ctx, x, rules);
  int n = arity;
  if (arity < 0) {
    n = ElementCount(x);
    if (n > Memory::kMaxOperands) util::Panic("invalid argument");
  }
  const SimplifyRule rule = rules.ForKind(x.Type);
  // The operands are read through the arena in hand; each nested
  // simplification and the rebuild go through the context again.
  const Memory& m = ctx.Mem();
  // A node built of simplified operands, as the rules build them, is its own
  // rebuilt copy: cells in the arena never change.
  const ExprList stored = m.Operands(x);
  if (std::all_of(stored.begin(), stored.end(), [](Expr o) { return o.Simplified(); })) {
    const Expr rebuilt{x.Type, 0, x.Size, x.Value};
    return rule ? rule(ctx, rebuilt) : rebuilt;
  }
  OperandBuffer<8> operands(n);
  for (int i = 0; i < n; ++i) {
    const Expr operand = m.At(x.Value + i);
    operands[i] = operand.Simplified() ? operand : simplifyWith(ctx, operand, rules);
  }
  const std::int32_t first = ctx->NewAll(operands.Span());
  const Expr rebuilt{x.Type, 0, x.Size, first};
  return rule ? rule(ctx, rebuilt) : rebuilt;
}

// How deep the distribution of a product over its sum nests below the
// product: each distributed term, and the product of the other factors in
// it.
constexpr int kDistributionDepth = 2;

// Whether a never-expanded sum is being simplified again for a term that
// became a product over one sum: the sum rule stops splitting a term that
// splits again without end, and what it gives then is not simplified once
// more.
thread_local bool splittingAgain = false;

// Under the never-expand policy a product over one sum is distributed, and a
// distributed term may have simplified into a sum of its own (x sin x is
// x (1 - cos^2 x)); common factors usually gather it back into a product.
// Where they do not, the nested sum is simplified as a sum, which splices its
// terms in and collects them: a result holds no sum among a sum's terms. So
// is a term that became a product over one sum (3 sin^2 x of a common
// numerator is 3 (1 - cos^2 x)), which the sum rule distributes.
Expr flattenedNeverExpanded(MemoryContext& ctx, Expr r) {
  if (r.Type != ExprType::Add || ctx.opt().ExpandPolicy != 0) return r;
  bool split = false;
  for (const Expr t : ctx->List(r)) {
    if (t.Type == ExprType::Add) return Simplify(ctx, Expr{r.Type, 0, r.Size, r.Value});
    split = split || (t.Type == ExprType::Mul && SumFactorCount(ctx.Mem(), t) == 1);
  }
  if (!split || splittingAgain) return r;
  splittingAgain = true;
  struct Reset {
    ~Reset() { splittingAgain = false; }
  } reset;
  return Simplify(ctx, Expr{r.Type, 0, r.Size, r.Value});
}

// Expansion and the extraction of common factors, after the rule pass.
Expr settle(MemoryContext& ctx, Expr r, SimplifyRule factorOut) {
  // Under the usual policy expansion distributes only products, and common
  // factors come only out of sums: any other node passes both as it is.
  if (r.Type != ExprType::Add && r.Type != ExprType::Mul && ctx.opt().ExpandPolicy == 0) return r;
  r = expand(ctx, r);
  if (factorOut) r = factorOut(ctx, r);
  return flattenedNeverExpanded(ctx, r);
}

inline Expr simplifyNode(MemoryContext& ctx, Expr x, const SimplifyRules& rules) {
  const DepthGuard depth;
  const Expr r = simplify1With(ctx, x, rules);
  const SimplifyRule factorOut = rules.FactorOut();
  if (r.Type == ExprType::Mul && ctx.opt().ExpandPolicy == 0) {
    const int sums = SumFactorCount(ctx.Mem(), r);
    // Nothing to distribute, and a product has no common factors to take
    // out: settling gives it back.
    if (sums == 0) return r.WithFlags(kFlagSimplified);
    // A product that distribution and common factors would give back as it
    // is skips the round trip; the levels it would have nested still count.
    if (sums == 1 && factorOut && simplifyDepth + kDistributionDepth < kMaxSimplifyDepth &&
        distributionUndone(ctx, r)) {
      deepestDepth = std::max(deepestDepth, simplifyDepth + kDistributionDepth);
      if (auditingShortcuts()) [[unlikely]]
        return audited(r, settle(ctx, r, factorOut), ctx.Mem()).WithFlags(kFlagSimplified);
      return r.WithFlags(kFlagSimplified);
    }
  }
  return settle(ctx, r, factorOut).WithFlags(kFlagSimplified);
}

// simplifyNode through the memo: a structurally equal node simplified
// before in this outermost call gives its result again, unless that result
// took so many levels that simplifying here would pass the limit.
Expr simplifyMemoised(MemoryContext& ctx, Expr x, const SimplifyRules& rules) {
  const Memory& m = ctx.Mem();
  SimplifyMemo& memo = *memoUse.memo;
  const std::size_t hash = memo.KeyOf(m, x);
  const SimplifyMemo::Result* seen = memo.Find(m, x, hash);
  if (seen) {
    // The leaves below the deepest node are checked one level further
    // down: the margin of one covers them.
    const int reached = simplifyDepth + 1 + seen->Depth + 1;
    if (reached <= kMaxSimplifyDepth) {
      if (reached > deepestDepth) deepestDepth = reached;
      memoUse.Count(seen->Work);
      // Read first: simplifyNode adds to the memo, which may move `seen`.
      const Expr value = seen->Value;
      if (auditingShortcuts()) [[unlikely]]
        return audited(value, simplifyNode(ctx, x, rules), m);
      return value;
    }
  }
  memoUse.Count(0);
  const DepthProbe probe;
  const int entry = simplifyDepth + 1;
  const std::int32_t before = m.Length();
  const Expr r = simplifyNode(ctx, x, rules);
  memo.Add(x, hash, SimplifyMemo::Result{r, probe.Below(entry), m.Length() - before});
  return r;
}

}  // namespace

const Memory* SimplifyCallArena(std::uint64_t& stamp) {
  stamp = outermostCalls;
  return memoContext ? memoUse.memory : nullptr;
}

int simplifyNesting() {
  return simplifyDepth;
}

void noteNesting(int levels) {
  deepestDepth = std::max(deepestDepth, simplifyDepth + levels);
}

// A result that is handed on without simplifying (a memo hit, a rebuilt copy
// of a simplified form, a product whose distribution would be undone, an
// expansion known to be left undone) is checked against the simplification
// it saves, and that simplification is what the run goes on with, so the run
// computes what it would without the shortcut.
const bool kAuditShortcuts = std::getenv("ZENTRIVO_AUDIT_SHORTCUTS") != nullptr;

namespace {

// Simplify of an unmarked x: out of line, so that the many calls on a
// marked handle return without a stack frame.
[[gnu::noinline]] Expr simplifyUnmarkedInput(MemoryContext& ctx, Expr x) {
  const Expr r = simplifyWith(ctx, x, SimplifyRules::Get());
  if (simplifyDepth == 0 && auditingFixedPoint()) [[unlikely]]
    auditFixedPoint(ctx, r);
  return r;
}

}  // namespace

Expr Simplify(MemoryContext& ctx, Expr x) {
  if (x.Simplified()) return x;
  return simplifyUnmarkedInput(ctx, x);
}

namespace {

[[noreturn, gnu::noinline]] void failTooDeep() {
  throw Error(ErrorType::RecursionTooDeep);
}

// Simplify of an unmarked x that is not a leaf without a rule: out of line,
// so that simplifyWith, inline in its callers, marks such a leaf without a
// call.
[[gnu::noinline]] Expr simplifyUnmarked(MemoryContext& ctx, Expr x, const SimplifyRules& rules) {
  if (simplifyDepth == 0) {
    const MemoScope memo(ctx, x);
    return simplifyNode(ctx, x, rules);
  }
  if (memoContext == &ctx && memoUse.Wanted()) return simplifyMemoised(ctx, x, rules);
  return simplifyNode(ctx, x, rules);
}

// Simplify of an unmarked x.
inline Expr simplifyWith(MemoryContext& ctx, Expr x, const SimplifyRules& rules) {
  // A leaf without a rule of its kind is its own simplified form: expansion
  // and the extraction of common factors leave leaves alone. Only the
  // nesting is checked, as for any other node.
  if (x.IsLeaf() && rules.ForKind(x.Type) == nullptr) {
    if (simplifyDepth >= kMaxSimplifyDepth) [[unlikely]]
      failTooDeep();
    return x.WithFlags(kFlagSimplified);
  }
  return simplifyUnmarked(ctx, x, rules);
}

}  // namespace

Expr simplify1(MemoryContext& ctx, Expr x) {
  return simplify1With(ctx, x, SimplifyRules::Get());
}

Expr SimplifyRebuilt(MemoryContext& ctx, Expr x, Expr s) {
  if (!Equal(ctx.Mem(), x, s)) return Simplify(ctx, x);
  const Expr marked = s.WithFlags(kFlagSimplified);
  if (auditingShortcuts()) [[unlikely]]
    return audited(marked, Simplify(ctx, x), ctx.Mem());
  return marked;
}

Expr SimplifyAsOperand(MemoryContext& ctx, Expr x) {
  if (x.Simplified()) return x;
  const DepthGuard level;
  return Simplify(ctx, x);
}

Expr simplify2(MemoryContext& ctx, Expr x) {
  const SimplifyRule rule = SimplifyRules::Get().ForKind(x.Type);
  return rule ? rule(ctx, x) : x;
}

}  // namespace ng
