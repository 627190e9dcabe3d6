/*
 * Ranks symbol names by where they occur in an expression, then uses those ranks to order the
 * factors of products and the terms of sums. The ranking is built bottom-up: each node merges the
 * rankings of its operands, and a null ranking means no names below. The comparisons bundle that
 * ranking with the symbol context's tables into a symbolOrder and hand it to compare, after first
 * applying their own rules for numbers, powers and quotients. Build the ranking before sorting.
 * The sorts are stable, so elements that compare equal keep their incoming order.
 */
#include "ng/display/display_order.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "ng/simplify/power_split.h"
#include "ng/store/builtin_symbols.h"
#include "ng/store/coeff_split.h"
#include "ng/store/structural_order.h"
#include "ng/store/symbol_code.h"
#include "ng/store/vector_space.h"
#include "util/panic.h"
#include "util/sort.h"

namespace ng {

namespace {

// Computes one ranking per distinct node by recursion and remembers it, so a subexpression shared
// by several parents is walked once. A remembered null is a valid answer too.
class orderMaker {
 public:
  explicit orderMaker(const Memory& m) : m_(m) {}

  LocalOrderRef of(Expr x) {
    if (x.IsLeaf()) return leaf(x);
    // Flags are cleared from the key so that nodes differing only in flags share one entry.
    const Expr key = x.WithFlags(0);
    if (const auto known = memo_.find(key); known != memo_.end()) return known->second;
    std::vector<LocalOrderRef> parts;
    const ExprList operands = m_.Operands(x);
    parts.reserve(operands.size() + 1);
    // The first operand's Value is itself a name, so it is not recursed into. It is added last,
    // which ranks names found in the other operands before it.
    if (x.Type >= ExprType::SymN1 && x.Type <= ExprType::SymN4) {
      for (int i = 1; i < operands.size(); ++i) parts.push_back(of(operands[i]));
      parts.push_back(single(operands[0].Value));
    } else if (x.Type == ExprType::Pow) {
      // The exponent goes first, so x^n ranks n as 0 and x as 1.
      parts.push_back(of(operands[1]));
      parts.push_back(of(operands[0]));
    } else {
      for (const Expr o : operands) parts.push_back(of(o));
    }
    LocalOrderRef merged = MergeLocalOrder(parts);
    memo_.emplace(key, merged);
    return merged;
  }

 private:
  LocalOrderRef leaf(Expr x) {
    if (x.Type != ExprType::Symbol || !IsEncodedSymbol(x.Value)) return nullptr;
    return single(symbolNameField(x.Value));
  }
  static LocalOrderRef single(SymbolName32 name) {
    return std::make_shared<const LocalOrder>(LocalOrder{{name, 0}});
  }

  const Memory& m_;
  std::unordered_map<Expr, LocalOrderRef> memo_;
};

int sign(int v) {
  return (v > 0) - (v < 0);
}

struct orderedCompare {
  const Memory* m;
  const symbolOrder* order;
  int operator()(const Expr& a, const Expr& b) const { return compare(*m, a, b, order); }
};

bool isRational(const Memory& m, Expr x) {
  if (x.Type != ExprType::Div) return false;
  const auto [p, q] = m.Take2(x);
  return p.Type == ExprType::Integer && q.Type == ExprType::Integer && q.Value != 0;
}

bool isConstantE(Expr x) {
  return x.Type == ExprType::Symbol && x.Value == kSymE;
}

// Strips one level of power only; anything else is its own base.
Expr powerBase(const Memory& m, Expr x) {
  return x.Type == ExprType::Pow ? m.Take2(x)[0] : x;
}

// The factors of a term without its rational numbers.
std::vector<Expr> termFactors(const Memory& m, Expr r) {
  std::vector<Expr> out;
  const auto keep = [&](Expr f) {
    if (!isRational(m, f)) out.push_back(f);
  };
  if (r.Type == ExprType::Mul) {
    for (const Expr f : m.List(r)) keep(f);
  } else {
    keep(r);
  }
  return out;
}

// Three-way order of two terms, ignoring their numeric coefficients: 2x and 3x tie. Quotients go
// by numerator first; on a tie the term without a denominator precedes, so x comes before x/y, and
// two quotients then go by denominator.
int addCompare(const Memory& m, Expr a, Expr b, const symbolOrder& order) {
  const Expr ra = shiftCoeff(m, a).second;
  const Expr rb = shiftCoeff(m, b).second;
  const bool qa = ra.Type == ExprType::Div;
  const bool qb = rb.Type == ExprType::Div;
  if (!qa && qb) {
    const int c = addCompare(m, ra, m.Take2(rb)[0], order);
    return c != 0 ? c : -1;
  }
  if (qa && !qb) {
    const int c = addCompare(m, m.Take2(ra)[0], rb, order);
    return c != 0 ? c : 1;
  }
  if (qa && qb) {
    const auto [ua, wa] = m.Take2(ra);
    const auto [ub, wb] = m.Take2(rb);
    const int c = addCompare(m, ua, ub, order);
    return c != 0 ? c : addCompare(m, wa, wb, order);
  }
  // Both terms are read over one shared basis, so a number stands for the same base in va and vb.
  auto basis = emptyBasis<Expr>(orderedCompare{&m, &order});
  const auto split = [&m](Expr f) { return shiftPower(m, f); };
  const vector<Expr> va = vectorize(termFactors(m, ra), basis, split);
  const vector<Expr> vb = vectorize(termFactors(m, rb), basis, split);
  std::vector<int> numbers(basis.size());
  for (int i = 0; i < basis.size(); ++i) numbers[i] = i;
  util::SortStable(
      numbers, [&](int i, int j) { return compare(m, basis.get(i), basis.get(j), &order) < 0; });
  const auto namedSymbol = [&](int n) {
    const Expr x = basis.get(n);
    return x.Type == ExprType::Symbol && !isConstantE(x);
  };
  // Moves symbols other than the constant e behind all other bases while keeping the order within
  // both parts. The loop below runs backwards, so these symbols decide first.
  util::SortStable(numbers, [&](int i, int j) { return !namedSymbol(i) && namedSymbol(j); });
  const auto exponent = [](const vector<Expr>& v, int n) -> const Expr* {
    for (int k = 0; k < v.dim(); ++k) {
      if (v.bases[k] == n) return &v.coefficients[k];
    }
    return nullptr;
  };
  // The first base whose exponents differ decides, and a term lacking it comes first. With x
  // ordered before y, y is visited first, so x^2 precedes y whatever the exponent of x. Each base
  // comes from at least one term, so both pointers are never null together.
  for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) {
    const Expr* ya = exponent(va, *it);
    const Expr* yb = exponent(vb, *it);
    if (ya == nullptr) return -1;
    if (yb == nullptr) return 1;
    if (const int c = compare(m, *ya, *yb, &order); c != 0) return c;
  }
  return 0;
}

}  // namespace

LocalOrderRef GenerateLocalOrder(Expr x, const Memory& m) {
  return orderMaker(m).of(x);
}

// Two names follow the first ranking that holds both; failing that, the name met in the earlier
// ranking goes first. From {x:0} and {y:0, x:1} the result is y:0, x:1, because the second ranking
// holds both. Null rankings are skipped, and a single remaining one is returned shared, not
// copied.
LocalOrderRef MergeLocalOrder(std::span<const LocalOrderRef> orders) {
  std::vector<const LocalOrder*> present;
  const LocalOrderRef* first = nullptr;
  for (const LocalOrderRef& o : orders) {
    if (!o) continue;
    if (first == nullptr) first = &o;
    present.push_back(o.get());
  }
  if (present.empty()) return nullptr;
  if (present.size() == 1) return *first;
  std::vector<SymbolName32> names;
  std::unordered_set<SymbolName32> seen;
  for (const LocalOrder* o : present) {
    for (const auto& [name, rank] : *o) {
      if (seen.insert(name).second) names.push_back(name);
    }
  }
  // The names were gathered in hash order; sorting them by value first gives the ranking sort a
  // reproducible starting sequence.
  util::SortStable(names, [](SymbolName32 a, SymbolName32 b) { return a < b; });
  util::SortStableCmp(names, [&present](SymbolName32 a, SymbolName32 b) {
    int onlyA = -1, onlyB = -1;
    for (int i = 0; i < static_cast<int>(present.size()); ++i) {
      const auto ra = present[i]->find(a);
      const auto rb = present[i]->find(b);
      const bool hasA = ra != present[i]->end();
      const bool hasB = rb != present[i]->end();
      if (hasA && hasB) return sign(ra->second - rb->second);
      if (hasA && onlyA < 0) onlyA = i;
      if (hasB && onlyB < 0) onlyB = i;
    }
    // Equal indices would mean one ranking holds both names, which has already returned above.
    util::Assert(onlyA != onlyB, "");
    return onlyA < onlyB ? -1 : 1;
  });
  auto merged = std::make_shared<LocalOrder>();
  merged->reserve(names.size());
  for (int i = 0; i < static_cast<int>(names.size()); ++i) merged->emplace(names[i], i);
  return merged;
}

// Integers come first, then rationals, then other factors by base, with powers of e last: 2, 3/4,
// y, e^x. Exponents are not compared, so x^2 and x^3 tie.
int DisplayMulCompare(const Memory& m, Expr a, Expr b, const LocalOrder* order,
                      const SymbolContext& symbols) {
  const symbolOrder so{order, &symbols.strMap(), &symbols.nameKeys()};
  const bool ia = a.Type == ExprType::Integer;
  const bool ib = b.Type == ExprType::Integer;
  if (ia && ib) return compare(m, a, b, &so);
  if (ia) return -1;
  if (ib) return 1;
  const bool qa = isRational(m, a);
  const bool qb = isRational(m, b);
  if (qa && qb) return compare(m, a, b, &so);
  if (qa) return -1;
  if (qb) return 1;
  a = powerBase(m, a);
  b = powerBase(m, b);
  const bool ea = isConstantE(a);
  const bool eb = isConstantE(b);
  if (eb && !ea) return -1;
  if (ea && !eb) return 1;
  return compare(m, a, b, &so);
}

int DisplayAddCompare(const Memory& m, Expr a, Expr b, const LocalOrder* order,
                      const SymbolContext& symbols) {
  const symbolOrder so{order, &symbols.strMap(), &symbols.nameKeys()};
  return addCompare(m, a, b, so);
}

// Unlike DisplayAddCompare, this compares the whole terms, without setting coefficients or
// denominators aside.
int DisplayMatAddCompare(const Memory& m, Expr a, Expr b, const LocalOrder* order,
                         const SymbolContext& symbols) {
  const symbolOrder so{order, &symbols.strMap(), &symbols.nameKeys()};
  return compare(m, a, b, &so);
}

void DisplayMulSort(const Memory& m, std::vector<Expr>& list, const LocalOrder* order,
                    const SymbolContext& symbols) {
  util::SortStableCmp(list,
                      [&](Expr a, Expr b) { return DisplayMulCompare(m, a, b, order, symbols); });
}

void DisplayAddSort(const Memory& m, std::vector<Expr>& list, const LocalOrder* order,
                    const SymbolContext& symbols) {
  const symbolOrder so{order, &symbols.strMap(), &symbols.nameKeys()};
  util::SortStableCmp(list, [&](Expr a, Expr b) { return addCompare(m, a, b, so); });
}

void DisplayMatAddSort(const Memory& m, std::vector<Expr>& list, const LocalOrder* order,
                       const SymbolContext& symbols) {
  const symbolOrder so{order, &symbols.strMap(), &symbols.nameKeys()};
  util::SortStableCmp(list, [&](Expr a, Expr b) { return compare(m, a, b, &so); });
}

}  // namespace ng
