/*
 * Rebuilds an expression bottom-up so that equal subtrees end up as one node. Optimize hands the
 * walk to hashConser, which asks the visited map first, then looks the rebuilt operand list up
 * among the stored nodes, and adds a node only when that fails. The lookup takes a bare probe, so
 * a node already present costs no new arena cells.
 */
#include "ng/store/optimize.h"

#include <vector>

namespace ng {

namespace {

std::size_t mix(std::size_t h, Expr x) {
  return h * 0x100000001b3ull ^ std::hash<Expr>{}(x.WithFlags(0));
}

// A probe and a stored node must hash alike for Find to succeed, so both come through here, with
// Flags masked as in sameOperands.
std::size_t hashOf(ExprType type, std::int16_t size, auto&& operands) {
  std::size_t h = mix(0xcbf29ce484222325ull, Expr{type, 0, size, 0});
  for (const Expr o : operands) h = mix(h, o);
  return h;
}

bool sameOperands(auto&& a, auto&& b) {
  const auto n = static_cast<std::size_t>(a.size());
  if (n != static_cast<std::size_t>(b.size())) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i].WithFlags(0) != b[i].WithFlags(0)) return false;
  }
  return true;
}

}  // namespace

std::size_t HashConsTable::hash::operator()(Expr x) const {
  return hashOf(x.Type, x.Size, m->Operands(x));
}

std::size_t HashConsTable::hash::operator()(const probe& p) const {
  return hashOf(p.type, p.size, p.operands);
}

bool HashConsTable::equal::operator()(Expr a, Expr b) const {
  return a.Type == b.Type && a.Size == b.Size && sameOperands(m->Operands(a), m->Operands(b));
}

bool HashConsTable::equal::operator()(const probe& p, Expr x) const {
  return p.type == x.Type && p.size == x.Size && sameOperands(p.operands, m->Operands(x));
}

namespace {

class hashConser {
 public:
  hashConser(Memory& m, HashConsTable& table) : m_(m), table_(table) {}

  Expr optimize(Expr x) {
    if (x.IsLeaf()) return x;
    if (const auto it = table_.visited.find(x); it != table_.visited.end()) return it->second;
    const ExprList operands = m_.Operands(x);
    if (Arity(x.Type) < 0 && operands.size() > Memory::kMaxOperands) {
      util::Panic("invalid argument");
    }
    std::vector<Expr> fresh;
    fresh.reserve(operands.size());
    bool changed = false;
    // Operands come first: the lookup below compares their handles, which is right only once each
    // is the table's instance.
    for (const Expr o : operands) {
      const Expr r = optimize(o);
      changed = changed || r != o;
      fresh.push_back(r);
    }
    Expr out = x;
    if (const Expr* shared = table_.Find(x.Type, x.Size, fresh)) {
      out = *shared;
    } else {
      if (changed) out = Expr{x.Type, 0, x.Size, m_.NewAll(fresh)};
      table_.Add(out);
    }
    // A subtree reached through several parents is thus walked once.
    table_.visited.emplace(x, out);
    return out;
  }

 private:
  Memory& m_;
  HashConsTable& table_;
};

}  // namespace

Expr Optimize(Memory& m, Expr x, std::optional<HashConsTable>& slot) {
  if (!slot) slot.emplace(m);
  // Stored handles index one arena's cells and mean nothing in another.
  util::Assert(&slot->Arena() == &m, "invalid argument");
  return hashConser(m, *slot).optimize(x);
}

}  // namespace ng
