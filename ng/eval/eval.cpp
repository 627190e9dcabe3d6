#include "ng/eval/eval.h"

#include <array>
#include <span>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "ng/eval/del_eval.h"
#include "ng/eval/diff_eval.h"
#include "ng/eval/eval_binders.h"
#include "ng/run/error.h"
#include "ng/simplify/inspect.h"
#include "ng/simplify/simplify.h"
#include "ng/store/operand_buffer.h"
#include "ng/store/symbol_code.h"
#include "util/panic.h"
#include "util/sort.h"

namespace ng {

namespace {

// The definition of code under the map, evaluated under the map without it.
Expr evalDefinition(MemoryContext& ctx, std::int32_t code, Expr definition,
                    const Definitions& defs) {
  return eval1(ctx, definition, defs.Deleted(code));
}

Expr evalSymbol(MemoryContext& ctx, Expr x, const Definitions& defs) {
  const Expr* definition = defs.Lookup(x.Value);
  if (definition == nullptr) return x;
  return evalDefinition(ctx, x.Value, *definition, defs);
}

Expr evalIndexedSymbol(MemoryContext& ctx, Expr x, const Definitions& defs) {
  const IndexedSymbolValue v = evalSymN(ctx, x, defs);
  if (!v.Resolved) return v.Rebuilt;
  if (const Expr* definition = defs.Lookup(v.Code)) {
    return evalDefinition(ctx, v.Code, *definition, defs);
  }
  return Expr::Symbol(v.Code);
}

// The kinds that eval3 rewrites (the cases of its switch): a tree without
// them and without a defined symbol is its own value.
bool rewrittenByEval(ExprType t) {
  switch (t) {
    case ExprType::SymN1:
    case ExprType::SymN2:
    case ExprType::SymN3:
    case ExprType::SymN4:
    case ExprType::Subst:
    case ExprType::Lim3:
    case ExprType::Lim3l:
    case ExprType::Lim3r:
    case ExprType::Lim2:
    case ExprType::Lim2l:
    case ExprType::Lim2r:
    case ExprType::Sum:
    case ExprType::Prod:
    case ExprType::Int4:
    case ExprType::Int3r:
    case ExprType::Int3l:
    case ExprType::Int2:
    case ExprType::Diff:
    case ExprType::Pdiff:
    case ExprType::Patom:
    case ExprType::Vxl:
    case ExprType::VxlDot:
    case ExprType::VxlCrs:
    case ExprType::DotVxl:
    case ExprType::Vxl2Scl:
    case ExprType::Vxl2Vec:
      return true;
    default:
      return false;
  }
}

// Whether eval2 would give x back unchanged: no node of a rewritten kind
// and no symbol with a definition anywhere in it. Most of what evaluation
// meets is such a tree (a derivative just taken, a function already
// evaluated once); a scan of its cells is much cheaper than eval2's visit of
// each node. It stops at the first node that needs eval2, and leaves every
// doubt (an operand count eval2 refuses) to eval2. The arena is reached
// through the context, so a cancelled run stops here as it would there.
bool evaluatesToItself(MemoryContext& ctx, Expr x, const Definitions& defs) {
  const bool anyDefinition = !defs.Empty();
  boost::container::small_vector<Expr, 32> pending{x};
  while (!pending.empty()) {
    const Expr e = pending.back();
    pending.pop_back();
    if (rewrittenByEval(e.Type)) return false;
    if (e.Type == ExprType::Symbol) {
      if (anyDefinition && defs.Has(e.Value)) return false;
      continue;
    }
    const int n = OperandCount(e);
    if (n == 0) continue;
    if (n > Memory::kMaxOperands) return false;
    const Memory& m = ctx.Mem();
    for (int i = n - 1; i >= 0; --i) pending.push_back(m.At(e.Value + i));
  }
  return true;
}

}  // namespace

Definitions definitionsOf(const MemoryContext& ctx) {
  std::vector<std::int32_t> codes;
  codes.reserve(ctx.defs.size());
  for (const auto& [code, definition] : ctx.defs) codes.push_back(code);
  util::SortStable(codes, [](std::int32_t a, std::int32_t b) { return a < b; });
  Definitions defs;
  for (const std::int32_t code : codes) defs = defs.Inserted(code, ctx.defs.at(code));
  return defs;
}

Expr Eval(MemoryContext& ctx, Expr x) {
  const Expr r = eval1(ctx, x, definitionsOf(ctx));
  assertRangeConsistent(ctx, r);
  return r;
}

Expr eval1(MemoryContext& ctx, Expr x, const Definitions& defs) {
  const Expr s = Simplify(ctx, x);
  if (evaluatesToItself(ctx, s, defs)) return s;
  return eval2(ctx, s, defs);
}

Expr eval2(MemoryContext& ctx, Expr x, const Definitions& defs) {
  const Expr r = eval3(ctx, x, defs);
  if (r != x || BindsVariable(x.Type)) return r;
  const int n = OperandCount(x);
  if (n == 0) return x;
  if (n > Memory::kMaxOperands) util::Panic("invalid argument");
  OperandBuffer<4> operands(n);
  bool changed = false;
  for (int i = 0; i < n; ++i) {
    const Expr o = ctx->At(x.Value + i);
    operands[i] = eval2(ctx, o, defs);
    changed = changed || operands[i] != o;
  }
  if (!changed) return x;
  const std::int32_t first = ctx->NewAll(operands.Span());
  return Simplify(ctx, Expr{x.Type, 0, x.Size, first});
}

Expr eval3(MemoryContext& ctx, Expr x, const Definitions& defs) {
  switch (x.Type) {
    case ExprType::Symbol:
      return evalSymbol(ctx, x, defs);
    case ExprType::SymN1:
    case ExprType::SymN2:
    case ExprType::SymN3:
    case ExprType::SymN4:
      return evalIndexedSymbol(ctx, x, defs);
    case ExprType::Subst:
      return evalSubstitution(ctx, x, defs);
    case ExprType::Lim3:
    case ExprType::Lim3l:
    case ExprType::Lim3r:
    case ExprType::Lim2:
    case ExprType::Lim2l:
    case ExprType::Lim2r:
      return evalLimit(ctx, x, defs);
    case ExprType::Sum:
    case ExprType::Prod:
      return evalSumProduct(ctx, x, defs);
    case ExprType::Int4:
    case ExprType::Int3r:
    case ExprType::Int3l:
    case ExprType::Int2:
      return evalIntegral(ctx, x, defs);
    case ExprType::Diff:
    case ExprType::Pdiff:
      return evalDerivative(ctx, x, defs);
    case ExprType::Patom:
      return evalAtomPartial(ctx, x, defs);
    case ExprType::Vxl:
    case ExprType::VxlDot:
    case ExprType::VxlCrs:
    case ExprType::DotVxl:
    case ExprType::Vxl2Scl:
    case ExprType::Vxl2Vec:
      return evalDel(ctx, x, defs);
    default:
      return x;
  }
}

IndexedSymbolValue evalSymN(MemoryContext& ctx, Expr x, const Definitions& defs) {
  const auto [name, subscripts] = ctx->TakeSymN(x);
  const int n = subscripts.size();
  std::array<Expr, kMaxSubscripts> values;
  std::array<Int32, kMaxSubscripts> digits;
  bool resolved = true;
  bool changed = false;
  for (int i = 0; i < n; ++i) {
    const Expr s = subscripts[i];
    const Expr v = eval1(ctx, s, defs);
    values[i] = v;
    changed = changed || v != s;
    if (v.Type != ExprType::Integer) {
      resolved = false;
      continue;
    }
    if (v.Value < 0 || v.Value > 9) ctx.Error1(ErrorType::InvalidSubscript, v);
    digits[i] = Int32{v.Value};
  }
  if (resolved) {
    return {true, SymbolEncode(name, std::span<const Int32>(digits.data(), n)), Expr{}};
  }
  if (!changed) return {false, 0, x};
  return {false, 0, ctx->SymN(name, std::span<const Expr>(values.data(), n))};
}

}  // namespace ng
