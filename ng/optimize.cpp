/*
 * Rebuilds an expression from the leaves up, replacing each compound subtree by the equal one
 * already in the table. A node is looked up before its operands are visited and added after them,
 * so the table holds nodes whose operands are already shared.
 */
#include "ng/optimize.h"

#include <vector>

#include "ng/structural_order.h"

namespace ng {

bool HashConsTable::less::operator()(Expr a, Expr b) const {
  return naiveCompare(*m, a, b) < 0;
}

namespace {

class hashConser {
 public:
  hashConser(Memory& m, HashConsTable& table) : m_(m), table_(table) {}

  Expr optimize(Expr x) {
    if (x.IsLeaf()) return x;
    if (const Expr* shared = table_.Find(x)) return *shared;
    const ExprList operands = m_.Operands(x);
    std::vector<Expr> fresh;
    fresh.reserve(operands.size());
    bool changed = false;
    for (const Expr o : operands) {
      const Expr r = optimize(o);
      changed = changed || r != o;
      fresh.push_back(r);
    }
    Expr out = x;
    if (changed) {
      const std::int32_t first = Arity(x.Type) < 0 ? m_.NewL1(fresh) : m_.NewAll(fresh);
      // The operand count is unchanged, so Size carries over.
      out = Expr{x.Type, 0, x.Size, first};
    }
    // out equals x structurally, so later equals of x find it.
    table_.Add(out);
    return out;
  }

 private:
  Memory& m_;
  HashConsTable& table_;
};

}  // namespace

Expr Optimize(Memory& m, Expr x, std::optional<HashConsTable>& slot) {
  if (!slot) slot.emplace(m);
  util::Assert(&slot->Arena() == &m, "invalid argument");
  return hashConser(m, *slot).optimize(x);
}

}  // namespace ng
