/*
 * Answers questions about one expression by handing the walk to the shared dependency and range
 * analyses and reading off the part asked for. Dependency questions go through one set of cached
 * dependency results on the context; the list splits apply those answers to each factor in turn.
 * Sign, parity, shape and the real and imaginary split rest on range inference under the symbol
 * table's ranges. Only successful real and imaginary splits are remembered in the context.
 */
#include "ng/simplify/inspect.h"

#include <memory>
#include <optional>
#include <vector>

#include "ng/analysis/dimension_inference.h"
#include "ng/simplify/expand.h"
#include "ng/simplify/factor_lists.h"
#include "ng/simplify/few_exprs.h"
#include "ng/simplify/simplify.h"
#include "ng/store/builtin_symbols.h"
#include "ng/store/coeff_split.h"
#include "ng/store/symbol_code.h"
#include "ng/store/tree_size.h"
#include "ng/text/debug_string.h"
#include "util/panic.h"

namespace ng {

DepSet runDeps(MemoryContext& ctx, Expr x) {
  // The cache is made on first use and then shared by later calls on the same context.
  if (!ctx.depCache) ctx.depCache = std::make_shared<DepCache>();
  return collectDeps(x, ctx.Mem(), ctx.symbolContext(), ctx.depCache.get());
}

bool dependent(MemoryContext& ctx, Expr x, std::int32_t sym) {
  util::Assert(sym != 0, "invalid argument");
  // Without presets a short walk answers most questions; the sets are made
  // (and cached for the run) only for large expressions.
  if (ctx.symbolContext().keyDepNodeMap().empty()) {
    // The optional is tested, not its value: a found answer of false is returned too, and only an
    // empty result falls through to the sets.
    if (const std::optional<bool> free = occursFree(ctx.Mem(), x, sym, 64)) return *free;
  }
  const DepSet deps = runDeps(ctx, x);
  if (deps.Symbols.Has(sym)) return true;
  const SymbolKey32 key = SymbolToKey(sym);
  // A key of 0 is never looked up, so for such a symbol the answer rests on Symbols alone.
  return key != 0 && deps.Keys.Has(key);
}

bool dependentN(MemoryContext& ctx, SymbolName32 name, int arity, std::int32_t sym) {
  const SymbolKey32 k = SymbolNameToKey(name, arity), s = SymbolToKey(sym);
  if (k == s) return true;
  bool reached = false;
  ctx.symbolContext().keyAllDeps(k, [&](SymbolKey32 d) {
    // Each visit overwrites reached, so the walk has to end at the first match; returning false
    // asks for that.
    reached = d == s;
    return !reached;
  });
  return reached;
}

bool possiblyDependent(MemoryContext& ctx, Expr x, SymbolName32 name, int arity) {
  const DepSet deps = runDeps(ctx, x);
  for (const std::int32_t code : deps.Symbols) {
    // The name field is read only from encoded codes; plain symbols are passed over.
    if (IsEncodedSymbol(code) && symbolNameField(code) == name) return true;
  }
  return deps.Keys.Has(SymbolNameToKey(name, arity));
}

namespace {

template <class Depends>
FactorSplit split(std::span<const Expr> list, Depends&& depends) {
  FactorSplit out;
  for (const Expr x : list) (depends(x) ? out.Dependent : out.Independent).push_back(x);
  return out;
}

}  // namespace

FactorSplit separateIndependent(MemoryContext& ctx, std::span<const Expr> list, std::int32_t sym) {
  return split(list, [&](Expr x) { return dependent(ctx, x, sym); });
}

FactorSplit separateCertainlyIndependent(MemoryContext& ctx, std::span<const Expr> list,
                                         SymbolName32 name, int arity) {
  return split(list, [&](Expr x) { return possiblyDependent(ctx, x, name, arity); });
}

FactorSplit extractIndependent(MemoryContext& ctx, Expr x, std::int32_t sym) {
  // The temporary factor list lives until the call returns, and the split copies its elements out.
  // For x = 1 the list is empty, and so are both parts.
  return separateIndependent(ctx, factor1(ctx, x), sym);
}

FactorSplit extractCertainlyIndependent(MemoryContext& ctx, Expr x, SymbolName32 name, int arity) {
  return separateCertainlyIndependent(ctx, factor1(ctx, x), name, arity);
}

Dimension dimVar(MemoryContext& ctx, std::int32_t sym) {
  const SymbolContext& symbols = ctx.symbolContext();
  return InferDimension1(Expr::Symbol(sym), ctx.Mem(), symbols.numericContext(), nullptr, nullptr,
                         symbols.rangeInfo(), nullptr, nullptr, nullptr);
}

Range inferRange(MemoryContext& ctx, Expr x) {
  return InferRange(x, ctx.Mem(), ctx.symbolContext().rangeInfo(), nullptr, nullptr, nullptr);
}

Range inferRange2(MemoryContext& ctx, Expr x, Cache<Range>& cache) {
  // One table serves for reading and writing, so it should hold only ranges inferred under this
  // same range info.
  return InferRange(x, ctx.Mem(), ctx.symbolContext().rangeInfo(), &cache, &cache, nullptr);
}

void assertRangeConsistent(MemoryContext& ctx, Expr x, const RangeInfo* info) {
  RangeError err;
  const Memory& m = ctx.Mem();
  // The range itself is dropped; the call is made for what it records in err.
  InferRange(x, m, info ? *info : ctx.symbolContext().rangeInfo(), nullptr, nullptr, &err);
  if (!err.Failed()) return;
  std::string text = "range error: " + std::to_string(static_cast<int>(err.Type)) + "\n";
  text += debugString(m, x);
  // The text is finished before err is moved from, since it quotes the error's type.
  throw RangeInconsistency(x, std::move(err), std::move(text));
}

int inferSign(MemoryContext& ctx, Expr x) {
  if (x.Type == ExprType::Integer) return x.Value > 0 ? 1 : x.Value < 0 ? -1 : 0;
  return inferRange(ctx, x).Sign().first;
}

int inferParity(MemoryContext& ctx, Expr x) {
  // Comparing with 0 rather than 1 keeps negative odd numbers right: -3 % 2 is -1.
  if (x.Type == ExprType::Integer) return x.Value % 2 != 0 ? 1 : 0;
  const auto [c, rest] = shiftCoeff(ctx.Mem(), x);
  // An even coefficient settles the parity only if the rest is an integer: 6n gives 0 for integer
  // n. With 3n the parity follows n, so the answer is 2.
  if (!inferRange(ctx, rest).Integer() || c.V % 2 != 0) return 2;
  return 0;
}

namespace {

// The coefficient c of a term t = i c with c real, or none.
std::optional<Expr> imaginaryCoefficient(MemoryContext& ctx, Expr t, Cache<Range>& ranges) {
  const FactorPair factors = factor2(ctx.Mem(), t);
  std::vector<Expr> others;
  int units = 0;
  for (const Expr f : factors.Num) {
    if (f.Type == ExprType::Symbol && f.Value == kSymI) {
      ++units;
    } else {
      others.push_back(f);
    }
  }
  // A term with no i among its numerator factors, or with several separate ones, is refused.
  if (units != 1) return std::nullopt;
  Expr c = ctx.MulL(others);
  // The denominator goes back under the remaining factors before the range test: 2ix/y leaves
  // 2x/y.
  if (t.Type == ExprType::Div) c = ctx.Div(c, ctx.MulL(factors.Den.ToVector()));
  if (!inferRange2(ctx, c, ranges).Real()) return std::nullopt;
  return c;
}

}  // namespace

// Terms of this many cells are read with a table of their parts' ranges.
constexpr int kCachedRangeCells = 64;

RealImag separateRealImag(MemoryContext& ctx, Expr x) {
  // With flags cleared, marked and unmarked forms of one expression share an entry.
  const Expr key = x.WithFlags(0);
  if (const auto hit = ctx.realImagCache.find(key); hit != ctx.realImagCache.end()) {
    return {hit->second.first, hit->second.second, true};
  }
  // The terms and both parts on the stack: quotients ask this of each
  // denominator.
  FewExprs terms, real, imag;
  dispatchDenominatorInto(ctx, x, terms);
  for (const Expr t : terms) {
    // A small term is read whole without a table; a large one may share
    // parts, which the table reads once.
    Cache<Range> ranges;
    Cache<Range>* table = HasCells(ctx.Mem(), t, kCachedRangeCells) ? &ranges : nullptr;
    if (InferRange(t, ctx.Mem(), ctx.symbolContext().rangeInfo(), table, table, nullptr).Real()) {
      real.push_back(t);
      continue;
    }
    const std::optional<Expr> c = imaginaryCoefficient(ctx, t, ranges);
    // One term that does not split fails the whole expression, and nothing is stored, so asking
    // again repeats the work.
    if (!c) return {Expr::Integer(0), Expr::Integer(0), false};
    imag.push_back(*c);
  }
  const Expr re = Simplify(ctx, ctx.AddL(SpanOf(real)));
  const Expr im = Simplify(ctx, ctx.AddL(SpanOf(imag)));
  ctx.realImagCache.insert_or_assign(key, std::make_pair(re, im));
  return {re, im, true};
}

std::pair<int, int> Size2(MemoryContext& ctx, Expr x) {
  if (x.Type == ExprType::Mat) return Memory::Size2(x);
  const Range r = inferRange(ctx, x);
  util::Assert(r.IsMatrix(), "invalid argument");
  return {r.Rows(), r.Cols()};
}

}  // namespace ng
