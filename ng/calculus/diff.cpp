// diff: the dispatch by node kind, the rules of symbols and the scalar
// functions, the power and quotient rules, and the record that one
// differentiation keeps of its parts (ng/calculus/diff_request.h).

#include "ng/calculus/diff.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "ng/calculus/diff_presets.h"
#include "ng/calculus/diff_request.h"
#include "ng/calculus/diff_rules.h"
#include "ng/simplify/inspect.h"
#include "ng/simplify/simplify.h"
#include "ng/store/builtin_symbols.h"
#include "ng/store/constant_exprs.h"

namespace ng {

namespace {

// flatProduct's splicing and folding, out of line: most products need none.
// joinCoefficients: whether a simplified product's leading integer is
// spliced out to join the others.
[[gnu::noinline]] Expr flattenedProduct(MemoryContext& ctx, std::span<const Expr> factors,
                                         bool joinCoefficients) {
  const Memory& m = ctx.Mem();
  constexpr std::int64_t kMaxInt = std::numeric_limits<std::int32_t>::max();
  // The coefficient's place first, filled or dropped at the end.
  boost::container::small_vector<Expr, 12> flat(1, kOne);
  std::int64_t c = 1;
  const auto add = [&](Expr f) {
    if (f.Type == ExprType::Integer) {
      const std::int64_t product = c * f.Value;
      if (product >= -kMaxInt && product <= kMaxInt) {
        c = product;
        return;
      }
    }
    flat.push_back(f);
  };
  for (const Expr f : factors) {
    if (f.Type != ExprType::Mul) {
      add(f);
      continue;
    }
    const ExprList operands = m.List(f);
    if (!f.Simplified()) {
      for (const Expr g : operands) add(g);
    } else if (joinCoefficients && operands[0].Type == ExprType::Integer) {
      for (const Expr g : operands) add(g.WithFlags(kFlagSimplified));
    } else {
      flat.push_back(f);
    }
  }
  flat[0] = Expr::Integer(static_cast<std::int32_t>(c));
  const std::size_t first = c == 1 ? 1 : 0;
  return ctx.MulL(std::span<const Expr>(flat.data() + first, flat.size() - first));
}

// The product of the factors as the product rule of the simplifier gathers
// it: the factors of nested products that the rules built spliced in, and
// the integers multiplied into one coefficient where that stays an engine
// integer. The chain and product rules nest their products several deep,
// and each level would be brought over its own quotient once the inner
// derivative is one. A simplified product is spliced in only to join its
// coefficient to another integer (c · (k x^(k-1))): otherwise it is kept
// whole, which its simplification then skips. Its operands are simplified
// and stay marked.
Expr flatProduct(MemoryContext& ctx, std::span<const Expr> factors) {
  const Memory& m = ctx.Mem();
  int integers = 0;
  bool built = false;
  for (const Expr f : factors) {
    if (f.Type == ExprType::Integer) ++integers;
    if (f.Type != ExprType::Mul) continue;
    built = built || !f.Simplified();
    if (m.List(f)[0].Type == ExprType::Integer) ++integers;
  }
  if (!built && integers < 2) return ctx.MulL(factors);
  return flattenedProduct(ctx, factors, integers >= 2);
}

// Two factors, the chain rule's: most are no products and the constructor
// takes them as they are. A factor with a coefficient (the k x^(k-1) of a
// power of the variable, simplified) is spliced in here, so that k leads the
// product of the outer function's derivative and the inner one's.
Expr flatProduct(MemoryContext& ctx, Expr a, Expr b) {
  if (a.Type != ExprType::Mul && b.Type != ExprType::Mul &&
      (a.Type != ExprType::Integer || b.Type != ExprType::Integer)) {
    return ctx.Mul({a, b});
  }
  const Expr pair[] = {a, b};
  const Memory& m = ctx.Mem();
  const auto coefficient = [&m](Expr f) {
    return f.Type == ExprType::Mul && m.List(f)[0].Type == ExprType::Integer;
  };
  if (coefficient(a) || coefficient(b)) return flattenedProduct(ctx, pair, true);
  return flatProduct(ctx, pair);
}

// Whether e depends on x, the two commonest leaves answered without a walk:
// an integer depends on nothing, the variable on itself.
bool dependsOn(MemoryContext& ctx, Expr e, std::int32_t x) {
  if (x != 0) {
    if (e.Type == ExprType::Integer) return false;
    if (e.Type == ExprType::Symbol && e.Value == x) return true;
  }
  return DiffRequest::Depends(ctx, e, x);
}

// The derivative of a constant: 0, or the zero matrix of its shape. No
// literal holds a shape beyond 10 rows or columns: such a derivative stays
// formal.
Expr constantDerivative(const diffStep& s, Expr e, bool* out) {
  // An integer literal is no matrix.
  if (e.Type == ExprType::Integer) return Expr::Integer(0);
  const Range r = inferRange(s.ctx, e);
  if (!r.IsMatrix()) return Expr::Integer(0);
  if (r.Rows() >= 1 && r.Cols() >= 1 && r.Rows() * r.Cols() >= 2) {
    const auto [zero, ok] = s.ctx->MatZero(r.Rows(), r.Cols());
    if (ok) return zero;
  }
  return s.formal(e, out);
}

Expr diffSymbol(const diffStep& s, Expr e, bool* out) {
  if (e.Value == s.x) return kOne;
  // The symbol depends on x through the presets only.
  return s.partial ? Expr::Integer(0) : s.formal(e, out);
}

Expr diffSymN(const diffStep& s, Expr e, bool* out) {
  if (IsEncodedSymbol(s.x) && SymbolDecode(s.x).Name == s.ctx->At(e.Value).Value) {
    return s.formal(e, out);
  }
  return s.partial ? Expr::Integer(0) : s.formal(e, out);
}

// The power rule on g^h, P being that power as built.
std::pair<Expr, bool> powerRule(const diffStep& s, Expr g, Expr h, Expr P) {
  MemoryContext& ctx = s.ctx;
  if (g.Type == ExprType::Symbol && g.Value == kSymE)
    return {chainRule1(ctx, h, P, s.x, s.partial), true};
  Expr terms[2];
  int n = 0;
  if (dependsOn(ctx, h, s.x)) {
    const Expr logG = ctx->LogE(g);
    terms[n++] = chainRule1(ctx, h, ctx.Mul({P, logG}), s.x, s.partial);
  }
  if (dependsOn(ctx, g, s.x)) {
    const auto [t, ok] = powerRuleD(ctx, g, h, s.x, s.partial);
    if (!ok) return {Expr{}, false};
    terms[n++] = t;
  }
  return {ctx.AddL(std::span<const Expr>(terms, n)), true};
}

Expr diffPow(const diffStep& s, Expr e, bool* out) {
  const auto [g, h] = s.ctx->Take2(e);
  const auto [d, ok] = powerRule(s, diffStep::part(g), diffStep::part(h), e);
  return ok ? d : s.formal(e, out);
}

Expr diffQuotient(const diffStep& s, Expr e, bool* out) {
  MemoryContext& ctx = s.ctx;
  const auto [rawN, rawD] = ctx->Take2(e);
  const Expr n = diffStep::part(rawN), d = diffStep::part(rawD);
  if (!dependsOn(ctx, n, s.x)) {
    std::vector<Expr> factors =
        d.Type == ExprType::Mul ? ctx->List(d).ToVector() : std::vector<Expr>{d};
    for (Expr& f : factors) f = diffStep::part(f);
    const FactorSplit split = separateIndependent(ctx, factors, s.x);
    if (split.Dependent.size() == 1 && split.Dependent[0].Type == ExprType::Pow) {
      // n / (c · g^h) = (n / c) · g^(-h).
      const Expr power = split.Dependent[0];
      const Expr Y = ctx.Div(n, ctx.MulL(split.Independent));
      const auto [rawG, h] = ctx->Take2(power);
      const Expr g = diffStep::part(rawG);
      const Expr m = Simplify(ctx, ctx->Minus(diffStep::part(h)));
      const auto [r, ok] = powerRule(s, g, m, ctx->Pow(g, m));
      if (ok) return ctx.Mul({Y, r});
      const Expr Ys = Simplify(ctx, Y);
      if (IsOne(Ys)) return s.formal(e, out);
      return ctx.Mul({Ys, ctx->Diff3(s.variable(), s.partial, ctx.Div(kOne, power))});
    }
  }
  const Expr first = chainRule(ctx, n, s.x, s.partial, [&, d = d] { return ctx.Div(kOne, d); });
  const Expr second = chainRule(ctx, d, s.x, s.partial, [&, n = n, d = d] {
    const Expr square = ctx->Pow(d, kTwo);
    return ctx->Minus(ctx.Div(n, square));
  });
  return ctx.Add({first, second});
}

Expr diffLog(const diffStep& s, Expr e) {
  MemoryContext& ctx = s.ctx;
  const auto [rawB, rawU] = ctx->Take2(e);
  const Expr b = diffStep::part(rawB), u = diffStep::part(rawU);
  if (b.Type == ExprType::Symbol && b.Value == kSymE) {
    return chainRule(ctx, u, s.x, s.partial, [&] { return ctx.Div(kOne, u); });
  }
  // log_b u = ln u / ln b.
  const Expr lnU = ctx->LogE(u);
  const Expr lnB = ctx->LogE(b);
  return s.of(ctx.Div(lnU, lnB));
}

// 1 / sqrt(1 - u^2).
Expr arcsineFactor(MemoryContext& ctx, Expr u) {
  const Expr square = ctx->Pow(u, kTwo);
  const Expr root = ctx->Sqrt(ctx->Sub(kOne, square));
  return ctx.Div(kOne, root);
}

Expr diffArg(const diffStep& s, Expr e) {
  MemoryContext& ctx = s.ctx;
  if (!inferRange(ctx, s.variable()).Real()) ctx.Error1(ErrorType::NotDifferentiable, e);
  // arg f = atan(I / R): (R I' - R' I) / (R^2 + I^2).
  const Expr f = diffStep::part(ctx->Take1(e));
  const Expr R = ctx->Real(f);
  const Expr I = ctx->Imag(f);
  const Expr dR = s.of(R);
  const Expr dI = s.of(I);
  const Expr numerator = ctx->Sub(ctx.Mul({R, dI}), ctx.Mul({dR, I}));
  const Expr r2 = ctx->Pow(R, kTwo);
  const Expr i2 = ctx->Pow(I, kTwo);
  return ctx.Div(numerator, ctx.Add({r2, i2}));
}

// Factors and terms of the usual few on the stack: one product rule per
// node of a sum of products, each formerly four vectors on the heap.
template <class T>
using Few = boost::container::small_vector<T, 8>;

// The product rule over the factors: one term per factor that depends on x,
// built over the list itself, each factor put back after its term.
[[gnu::always_inline]] inline Expr productTerms(const diffStep& s, std::span<Expr> factors) {
  MemoryContext& ctx = s.ctx;
  const std::size_t n = factors.size();
  if (n == 1) return s.of(factors[0]);
  Few<Expr> terms;
  for (std::size_t i = 0; i < n; ++i) {
    const Expr f = factors[i];
    // A coefficient's derivative is 0 without a call.
    if (f.Type == ExprType::Integer) continue;
    const Expr d = s.of(f);
    if (IsZero(d)) continue;
    factors[i] = d;
    terms.push_back(flatProduct(ctx, factors));
    factors[i] = f;
  }
  return ctx.AddL(std::span<const Expr>(terms.data(), terms.size()));
}

Expr diffProduct(const diffStep& s, Expr e) {
  MemoryContext& ctx = s.ctx;
  const Memory& m = ctx.Mem();
  Few<Expr> factors;
  for (const Expr f : m.List(e)) {
    const Expr g = diffStep::part(f);
    factors.push_back(g);
    // A sine or cosine factor is met before the others' derivatives, which
    // may build it.
    if (g.Type == ExprType::Sin || g.Type == ExprType::Cos) {
      const Expr u = m.Take1(g);
      if (!u.IsLeaf()) DiffRequest::Met(ctx, s.x, g, diffStep::part(u));
    }
  }
  return productTerms(s, std::span<Expr>(factors.data(), factors.size()));
}

Expr diffSum(const diffStep& s, Expr e) {
  Few<Expr> terms;
  terms.reserve(e.Size);
  for (const Expr t : s.ctx->List(e)) {
    // A constant term's derivative is 0 without a call.
    if (t.Type != ExprType::Integer) terms.push_back(s.of(diffStep::part(t)));
  }
  return s.ctx.AddL(std::span<const Expr>(terms.data(), terms.size()));
}

// cos u or sin u (`type`) for the derivative of e, sin u or cos u: the
// simplified node met before when there is one (cos u is simplified as it
// stands in the input), so that the derivative shares it and the simplifier
// finds like factors by handle rather than by walking both; e is kept for
// the derivative of its partner.
Expr trigonometric(const diffStep& s, Expr e, ExprType type, Expr u) {
  // Over a leaf the node is small, and sharing it saves nothing.
  if (!u.IsLeaf()) {
    DiffRequest::Met(s.ctx, s.x, e, u);
    if (const Expr* known = DiffRequest::Function(s.ctx, s.x, type, u)) return *known;
  }
  return type == ExprType::Cos ? s.ctx->Cos(u) : s.ctx->Sin(u);
}

Expr diffKind(const diffStep& s, Expr e, bool* out) {
  MemoryContext& ctx = s.ctx;
  const auto unary = [&](auto&& outer) {
    const Expr u = diffStep::part(ctx->Take1(e));
    return chainRule(ctx, u, s.x, s.partial, [&] { return outer(u); });
  };
  switch (e.Type) {
    case ExprType::Symbol:
      return diffSymbol(s, e, out);
    case ExprType::SymN1:
    case ExprType::SymN2:
    case ExprType::SymN3:
    case ExprType::SymN4:
      return diffSymN(s, e, out);
    case ExprType::Pow:
      return diffPow(s, e, out);
    case ExprType::Mul:
      return diffProduct(s, e);
    case ExprType::Add:
      return diffSum(s, e);
    case ExprType::Div:
      return diffQuotient(s, e, out);
    case ExprType::Log:
      return diffLog(s, e);
    case ExprType::Sin:
      return unary([&](Expr u) { return trigonometric(s, e, ExprType::Cos, u); });
    case ExprType::Cos:
      return unary([&](Expr u) { return ctx->Minus(trigonometric(s, e, ExprType::Sin, u)); });
    case ExprType::Asin:
      return unary([&](Expr u) { return arcsineFactor(ctx, u); });
    case ExprType::Acos:
      return unary([&](Expr u) { return ctx->Minus(arcsineFactor(ctx, u)); });
    case ExprType::Atan:
      return unary([&](Expr u) {
        const Expr square = ctx->Pow(u, kTwo);
        return ctx.Div(kOne, ctx.Add({kOne, square}));
      });
    case ExprType::Diff:
    case ExprType::Pdiff:
    case ExprType::Patom:
      return diffNested(s, e, out);
    case ExprType::Int4:
    case ExprType::Int3r:
    case ExprType::Int3l:
    case ExprType::Int2:
      return diffIntegral(s, e, out);
    case ExprType::Arg:
      return diffArg(s, e);
    case ExprType::Conj:
      return ctx->Conj(s.of(diffStep::part(ctx->Take1(e))));
    case ExprType::Mat:
    case ExprType::SclMul:
    case ExprType::MatMul:
    case ExprType::MatAdd:
    case ExprType::MatPow:
    case ExprType::Hrm:
    case ExprType::Norm:
    case ExprType::Dot:
    case ExprType::Crs:
      return diffMatrixKind(s, e, out);
    case ExprType::Ai:
      return unary([&](Expr u) { return ctx->AiDiff(u); });
    case ExprType::Bi:
      return unary([&](Expr u) { return ctx->BiDiff(u); });
    case ExprType::AiDiff:
      return unary([&](Expr u) { return ctx.Mul({u, ctx->Ai(u)}); });
    case ExprType::BiDiff:
      return unary([&](Expr u) { return ctx.Mul({u, ctx->Bi(u)}); });
    default:
      ctx.Error1(ErrorType::NotDifferentiable, e);
  }
}

}  // namespace

namespace {

// The record in use on this thread.
thread_local DiffRequest* requestInUse = nullptr;

std::size_t requestSlot(std::uint64_t key, std::size_t mask) {
  key *= 0x9e3779b97f4a7c15ull;
  return static_cast<std::size_t>(key >> 32) & mask;
}

constexpr std::uint64_t kPartialKeyBit = std::uint64_t{1} << 63;

}  // namespace

DiffRequest::DiffRequest(MemoryContext& ctx, std::int32_t x)
    : ctx_(ctx), x_(x), outer_(requestInUse) {
  // One nested in a record of the same run and variable leaves it in use.
  if (of(ctx, x) == nullptr) {
    presets_ = !ctx.symbolContext().keyDepNodeMap().empty();
    requestInUse = this;
  }
}

DiffRequest::~DiffRequest() {
  requestInUse = outer_;
}

DiffRequest* DiffRequest::of(MemoryContext& ctx, std::int32_t x) {
  DiffRequest* const r = requestInUse;
  return r != nullptr && &r->ctx_ == &ctx && r->x_ == x && x != 0 ? r : nullptr;
}

const Expr* DiffRequest::table::find(std::uint64_t key) const {
  for (std::size_t k = 0; k < fewCount_; ++k) {
    if (few_.items[k].Key == key) return &few_.items[k].Value;
  }
  if (slots_.empty()) return nullptr;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = requestSlot(key, mask);; i = (i + 1) & mask) {
    if (slots_[i].Key == key) return &slots_[i].Value;
    if (slots_[i].Key == 0) return nullptr;
  }
}

void DiffRequest::table::add(std::uint64_t key, Expr value) {
  if (fewCount_ < kFew) {
    few_.items[fewCount_++] = Slot{key, value};
    return;
  }
  if (2 * (count_ + 1) > slots_.size()) {
    std::vector<Slot> old(slots_.empty() ? 64 : 2 * slots_.size());
    old.swap(slots_);
    count_ = 0;
    for (const Slot& s : old) {
      if (s.Key != 0) add(s.Key, s.Value);
    }
  }
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = requestSlot(key, mask);
  while (slots_[i].Key != 0) i = (i + 1) & mask;
  slots_[i] = Slot{key, value};
  ++count_;
}

// A node of a kind that binds or differentiates a variable, an indexed
// symbol (which may be a function of the variable's name), and any node
// under presets is asked of dependent; any other node depends on x when an
// operand does, as dependent's walk finds, and the answers for the nodes
// walked are kept.
std::optional<bool> DiffRequest::shallowDepends(ExprList operands) const {
  const auto variable = [this](Expr o) { return o.Type == ExprType::Symbol && o.Value == x_; };
  bool found = false;
  for (const Expr o : operands) {
    if (o.IsLeaf()) {
      found = found || variable(o);
      continue;
    }
    if ((o.Type >= ExprType::SymN1 && o.Type <= ExprType::SymN4) || Var(Layout(o.Type)[0])) {
      return std::nullopt;
    }
    for (const Expr p : ctx_->Operands(o)) {
      if (!p.IsLeaf()) return std::nullopt;
      found = found || variable(p);
    }
  }
  return found;
}

bool DiffRequest::depends(Expr e) {
  if (e.IsLeaf()) {
    if (presets_) return dependent(ctx_, e, x_);
    return e.Type == ExprType::Symbol && e.Value == x_;
  }
  if (presets_ || (e.Type >= ExprType::SymN1 && e.Type <= ExprType::SymN4) ||
      Var(Layout(e.Type)[0])) {
    return dependent(ctx_, e, x_);
  }
  // A node of leaves and nodes of leaves (a term k x^n) is read at once,
  // with nothing to keep: asking the table would cost more.
  const ExprList operands = ctx_->Operands(e);
  if (const std::optional<bool> r = shallowDepends(operands)) return *r;
  const std::uint64_t key = NodeKey(e);
  if (const Expr* known = dependence_.find(key)) return known->Value != 0;
  bool r = false;
  for (const Expr o : operands) {
    if (depends(o)) {
      r = true;
      break;
    }
  }
  dependence_.add(key, Expr::Integer(r ? 1 : 0));
  return r;
}

bool DiffRequest::Depends(MemoryContext& ctx, Expr e, std::int32_t x) {
  DiffRequest* const r = of(ctx, x);
  return r ? r->depends(e) : dependent(ctx, e, x);
}

const Expr* DiffRequest::Derivative(MemoryContext& ctx, Expr e, std::int32_t x, bool partial) {
  DiffRequest* const r = of(ctx, x);
  if (r == nullptr || e.IsLeaf()) return nullptr;
  return r->derivatives_.find(NodeKey(e) | (partial ? kPartialKeyBit : 0));
}

void DiffRequest::Keep(MemoryContext& ctx, Expr e, std::int32_t x, bool partial, Expr d) {
  DiffRequest* const r = of(ctx, x);
  if (r == nullptr || e.IsLeaf()) return;
  r->derivatives_.add(NodeKey(e) | (partial ? kPartialKeyBit : 0), d);
}

namespace {

// The operand's key with the kind in bits that no node key uses (those above
// the size), so that it shares the table of derivatives: a derivative's key
// has zeros there.
std::uint64_t functionKey(ExprType type, Expr u) {
  return NodeKey(u) | std::uint64_t{static_cast<std::uint8_t>(type)} << 48;
}

}  // namespace

const Expr* DiffRequest::Function(MemoryContext& ctx, std::int32_t x, ExprType type, Expr u) {
  DiffRequest* const r = of(ctx, x);
  return r ? r->derivatives_.find(functionKey(type, u)) : nullptr;
}

void DiffRequest::Met(MemoryContext& ctx, std::int32_t x, Expr f, Expr u) {
  DiffRequest* const r = of(ctx, x);
  if (r == nullptr || !f.Simplified()) return;
  const std::uint64_t key = functionKey(f.Type, u);
  if (r->derivatives_.find(key) == nullptr) r->derivatives_.add(key, f);
}

Expr diff(MemoryContext& ctx, Expr e, std::int32_t x, bool partial, bool* out) {
  e = Simplify(ctx, e);
  const DiffRequest request(ctx, x);
  const diffStep step{ctx, x, partial};
  if (!dependsOn(ctx, e, x)) return constantDerivative(step, e, out);
  if (!partial && ctx.opt().ChainRuleOnFallbackDeps) {
    const auto [d, ok] = atomRule(ctx, e, x);
    if (ok) return d;
  }
  return diffKind(step, e, out);
}

std::pair<Expr, bool> diff2(MemoryContext& ctx, Expr e, std::int32_t x, bool partial) {
  bool formal = false;
  const Expr d = diff(ctx, e, x, partial, &formal);
  return {d, !formal};
}

// The inner function of a chain rule is often shared by several factors
// (u in sin(u)^2 cos(u)): its derivative is made once per differentiation.
Expr chainRule1(MemoryContext& ctx, Expr u, Expr k, std::int32_t x, bool partial) {
  u = Simplify(ctx, u);
  const DiffRequest request(ctx, x);
  const Expr* known = DiffRequest::Derivative(ctx, u, x, partial);
  const Expr d = known ? *known : diff(ctx, u, x, partial);
  if (!known) DiffRequest::Keep(ctx, u, x, partial, d);
  return flatProduct(ctx, k, d);
}

std::pair<Expr, bool> powerRuleD(MemoryContext& ctx, Expr g, Expr h, std::int32_t x, bool partial) {
  const bool integerQuotient = h.Type == ExprType::Div && [&] {
    const auto [p, q] = ctx->Take2(h);
    return p.Type == ExprType::Integer && q.Type == ExprType::Integer && q.Value != 0;
  }();
  if (h.Type != ExprType::Integer && !integerQuotient && !ctx.opt().CalculusOnUnknownPower) {
    return {Expr{}, false};
  }
  // The commonest term, k x^(k-1) of the variable itself (whose derivative
  // is 1 unless the presets may chain it), is built in the form that
  // simplifying it gives: the integer before the power.
  const bool variable = g.Type == ExprType::Symbol && g.Value == x &&
                        (partial || !ctx.opt().ChainRuleOnFallbackDeps);
  if (variable && h.Type == ExprType::Integer && h.Value >= 2) {
    const Expr marked = g.WithFlags(kFlagSimplified);
    const Expr power =
        h.Value == 2 ? marked
                     : ctx->Pow(marked, Expr::Integer(h.Value - 1).WithFlags(kFlagSimplified))
                           .WithFlags(kFlagSimplified);
    return {ctx.Mul({h, power}).WithFlags(kFlagSimplified), true};
  }
  // An integer exponent less one is folded, as the simplifier would fold it.
  const bool foldable =
      h.Type == ExprType::Integer && h.Value != std::numeric_limits<std::int32_t>::min();
  const Expr lower = foldable ? Expr::Integer(h.Value - 1) : ctx->Sub(h, kOne);
  const Expr power = IsOne(lower) ? g : IsZero(lower) ? kOne : ctx->Pow(g, lower);
  return {chainRule1(ctx, g, flatProduct(ctx, h, power), x, partial), true};
}

}  // namespace ng
