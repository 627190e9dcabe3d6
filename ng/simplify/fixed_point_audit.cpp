#include "ng/simplify/fixed_point_audit.h"

#include <cstdlib>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ng/simplify/simplify.h"
#include "ng/store/structural_order.h"
#include "ng/text/sexpr.h"
#include "util/panic.h"

namespace ng {

namespace {

// The cells of x again without marks, shared subtrees copied once.
Expr unmarkedCopy(MemoryContext& ctx, Expr x, std::unordered_map<Expr, Expr>& copies) {
  if (x.IsLeaf()) return x.WithFlags(0);
  if (const auto it = copies.find(x); it != copies.end()) return it->second;
  const ExprList cells = ctx->Operands(x);
  std::vector<Expr> operands(cells.begin(), cells.end());
  for (Expr& operand : operands) operand = unmarkedCopy(ctx, operand, copies);
  const Expr copy{x.Type, 0, x.Size, ctx->NewAll(operands)};
  copies.emplace(x, copy);
  return copy;
}

// Whether some path below x is longer than `limit` nodes; `shallow` keeps
// the nodes already found within a limit, so that shared subtrees are
// walked once.
bool depthBeyond(const Memory& m, Expr x, int limit, std::unordered_map<Expr, int>& shallow) {
  if (x.IsLeaf()) return false;
  if (limit == 0) return true;
  const Expr key = x.WithFlags(0);
  if (const auto it = shallow.find(key); it != shallow.end() && it->second >= limit) return false;
  for (const Expr operand : m.Operands(x)) {
    if (depthBeyond(m, operand, limit - 1, shallow)) return true;
  }
  shallow[key] = limit;
  return false;
}

// Set while the second pass runs, whose own results are not audited again.
thread_local bool inAudit = false;

}  // namespace

const bool kAuditFixedPoint = std::getenv("ZENTRIVO_AUDIT_FIXED_POINT") != nullptr;

void auditFixedPoint(MemoryContext& ctx, Expr r) {
  if (inAudit) return;
  inAudit = true;
  struct Reset {
    ~Reset() { inAudit = false; }
  } reset;
  // Every part of a simplified result is its own simplification too: the
  // rules hand parts on without simplifying them again. The parts of large
  // results are left out, whose checks would grow with the square of the
  // size, and so are very deep results, which the engine simplifies again
  // level by level as it builds them.
  constexpr std::size_t kMostParts = 400;
  constexpr int kDeepest = 100;
  std::unordered_map<Expr, int> shallow;
  if (depthBeyond(ctx.Mem(), r, kDeepest, shallow)) return;
  std::vector<Expr> parts{r};
  std::unordered_set<Expr> seen;
  for (std::size_t i = 0; i < parts.size() && parts.size() <= kMostParts; ++i) {
    for (const Expr operand : ctx->Operands(parts[i])) {
      if (operand.IsLeaf() || !seen.insert(operand.WithFlags(0)).second) continue;
      parts.push_back(operand);
    }
  }
  if (parts.size() > kMostParts) parts.resize(1);
  for (const Expr part : parts) {
    std::unordered_map<Expr, Expr> copies;
    const Expr again = Simplify(ctx, unmarkedCopy(ctx, part, copies));
    const Memory& m = ctx.Mem();
    if (Equal(m, again, part)) continue;
    const SymbolContext* symbols = &ctx.symbolContext();
    util::Panic("a simplified result changes when simplified again: " +
                PrintExpr(m, symbols, part) + " becomes " + PrintExpr(m, symbols, again) +
                (part == r ? "" : " inside " + PrintExpr(m, symbols, r)));
  }
}

}  // namespace ng
