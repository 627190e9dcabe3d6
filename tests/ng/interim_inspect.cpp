// A test stand-in for the inspection queries of ng/inspect_queries.h, which
// the engine's analyses define: just enough dependence, range, sign and
// substitution for the derivative tables, and no more. It goes when the
// analyses are part of the engine.

#include <unordered_set>
#include <vector>

#include "ng/builtin_symbols.h"
#include "ng/inspect_queries.h"
#include "ng/simplify.h"
#include "ng/structural_order.h"
#include "ng/symbol_code.h"

namespace ng {

namespace {

bool isSymN(Expr e) {
  return e.Type >= ExprType::SymN1 && e.Type <= ExprType::SymN4;
}

// Key 0 is what the callers pass for a code that has no key, so it reaches nothing and nothing
// reaches it.
bool presetsReach(const SymbolContext& symbols, SymbolKey32 from, SymbolKey32 to) {
  if (from == 0 || to == 0) return false;
  bool found = false;
  symbols.keyAllDeps(from, [&](SymbolKey32 k) {
    // Each visit overwrites the flag, so the walk has to stop at the match: returning false ends
    // it, and a further key would reset the flag.
    found = k == to;
    return !found;
  });
  return found;
}

bool boundBy(Expr node, int operand) {
  return operand > 0 && Layout(node.Type)[0] == ChildType::BoundVariable;
}

// A symbol depends on itself and on whatever its key reaches through the declared dependencies; a
// compound node depends on what its operands depend on. If u is declared to depend on x, u counts
// as dependent although x does not occur in it.
bool dependentIn(MemoryContext& ctx, Expr x, std::int32_t sym) {
  const Memory& m = ctx.Mem();
  const SymbolContext& symbols = ctx.symbolContext();
  const SymbolKey32 symKey = IsEncodedSymbol(sym) ? SymbolToKey(sym) : 0;
  if (x.Type == ExprType::Symbol) {
    return x.Value == sym || (x.Value > 0 && presetsReach(symbols, SymbolToKey(x.Value), symKey));
  }
  if (x.IsLeaf()) return false;
  if (isSymN(x)) {
    const SymbolName32 name = m.At(x.Value).Value;
    // The arity is the distance from FuncName in the enum and goes into the key, so f of one
    // argument and f of two are looked up separately.
    const int arity = static_cast<int>(x.Type) - static_cast<int>(ExprType::FuncName);
    const SymbolKey32 key = SymbolNameToKey(name, arity);
    if (IsEncodedSymbol(sym) && symKey == key) return true;
    if (presetsReach(symbols, key, symKey)) return true;
  }
  const ExprList operands = m.Operands(x);
  const bool binds = Arity(x.Type) > 0 && Layout(x.Type)[0] == ChildType::BoundVariable &&
                     operands[0].Type == ExprType::Symbol && operands[0].Value == sym;
  for (int i = 0; i < operands.size(); ++i) {
    // In a node that binds sym, the first and last operands are skipped and those between are
    // still searched: of four operands, 1 and 2 count.
    if (binds && (i == 0 || i == operands.size() - 1)) continue;
    if (dependentIn(ctx, operands[i], sym)) return true;
  }
  return false;
}

Range symbolRange(MemoryContext& ctx, std::int32_t code) {
  if (code < 0) return BuiltinRange(code);
  const RangeInfo& info = ctx.symbolContext().rangeInfo();
  const SymbolKey32 key = IsEncodedSymbol(code) ? SymbolToKey(code) : 0;
  // A range declared for the symbol itself wins, then the matrix default, then the general
  // default, with complex standing in while that is unset (V is 0).
  if (const auto it = info.keyRange.find(key); key != 0 && it != info.keyRange.end()) {
    return it->second;
  }
  if (IsEncodedSymbol(code) && SymbolIsMatrix(code)) return info.defaultMatrixRange;
  return info.defaultRange.V == 0 ? kRangeComplex : info.defaultRange;
}

Range lift(Range element, bool real) {
  return real && element.Real() ? kRangeReal : kRangeComplex;
}

Range rangeOf(MemoryContext& ctx, Expr x) {
  const Memory& m = ctx.Mem();
  switch (x.Type) {
    case ExprType::Integer:
      return x.Value > 0 ? kRangePositiveInteger : x.Value < 0 ? kRangeNegativeInteger : kRangeZero;
    case ExprType::Symbol:
      return symbolRange(ctx, x.Value);
    case ExprType::Mat: {
      bool real = true;
      for (const Expr e : m.List(x)) real = real && rangeOf(ctx, e).Real();
      const auto [rows, cols] = Memory::Size2(x);
      return Matrix(real ? kRangeReal : kRangeComplex, rows, cols);
    }
    case ExprType::SclMul:
    case ExprType::MatPow:
      return rangeOf(ctx, m.Child(x, x.Type == ExprType::SclMul ? 1 : 0));
    case ExprType::MatAdd:
      return rangeOf(ctx, m.List(x)[0]);
    case ExprType::MatMul: {
      // Only the outer factors set the shape: 2 by 3 times 3 by 4 takes 2 rows from the first and
      // 4 columns from the last.
      const Range a = rangeOf(ctx, m.List(x).front()), b = rangeOf(ctx, m.List(x).back());
      return Matrix(kRangeComplex, a.Rows(), b.Cols());
    }
    case ExprType::Hrm: {
      const Range a = rangeOf(ctx, m.Child(x, 0));
      return Matrix(kRangeComplex, a.Cols(), a.Rows());
    }
    case ExprType::Crs:
      return Matrix(kRangeComplex, 3, 1);
    default: {
      if (x.IsLeaf()) return kRangeComplex;
      bool real = true;
      for (const Expr e : m.Operands(x)) {
        const Range r = rangeOf(ctx, e);
        if (r.IsMatrix()) return kRangeComplex;
        real = real && r.Real();
      }
      return lift(kRangeReal, real);
    }
  }
}

// Writes the result to out and returns whether the substitution was exact. On false, out is still
// a usable expression, but some dependence on sym remains in it.
bool substIn(MemoryContext& ctx, Expr x, std::int32_t sym, Expr value, Expr& out) {
  Memory& m = ctx.Mem();
  if (x.Type == ExprType::Symbol) {
    out = x.Value == sym ? value : x;
    // A different symbol stays as it is, which is exact only if it does not depend on sym through
    // the declared dependencies.
    return x.Value == sym || !dependentIn(ctx, x, sym);
  }
  if (x.IsLeaf()) {
    out = x;
    return true;
  }
  const ExprList operands = m.Operands(x);
  // The variable of a derivative cannot become an arbitrary value, so the node is left whole and
  // reported as inexact.
  if (Arity(x.Type) > 0 && Layout(x.Type)[0] == ChildType::DiffVariable &&
      dependentIn(ctx, operands[0], sym)) {
    out = x;
    return false;
  }
  const bool binds =
      boundBy(x, 1) && operands[0].Type == ExprType::Symbol && operands[0].Value == sym;
  if (binds) {
    out = x;
    return true;
  }
  std::vector<Expr> next = operands.ToVector();
  bool exact = true;
  // The call stands before "&& exact" so that it runs for each operand even after an inexact one;
  // the other order would leave later operands unsubstituted.
  for (Expr& e : next) exact = substIn(ctx, e, sym, value, e) && exact;
  out = Expr{x.Type, 0, x.Size, m.NewAll(next)};
  return exact;
}

}  // namespace

bool dependent(MemoryContext& ctx, Expr x, std::int32_t sym) {
  return dependentIn(ctx, x, sym);
}

Range inferRange(MemoryContext& ctx, Expr x) {
  return rangeOf(ctx, x);
}

// A result of 0 means either a zero or a sign that the range does not settle.
int inferSign(MemoryContext& ctx, Expr x) {
  if (x.Type == ExprType::Integer) return x.Value > 0 ? 1 : x.Value < 0 ? -1 : 0;
  const auto [sign, ok] = rangeOf(ctx, x).Sign();
  return ok ? sign : 0;
}

// Simplifies both inputs and the result. With u depending on x, substituting in u + x still
// replaces the x, keeps u and returns false. The last argument is ignored.
std::pair<Expr, bool> subst(MemoryContext& ctx, Expr x, std::int32_t sym, Expr value, int) {
  x = Simplify(ctx, x);
  value = Simplify(ctx, value);
  Expr out;
  const bool exact = substIn(ctx, x, sym, value, out);
  return {Simplify(ctx, out), exact};
}

}  // namespace ng
