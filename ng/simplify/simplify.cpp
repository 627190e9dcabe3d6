#include "ng/simplify/simplify.h"

#include <array>
#include <span>
#include <vector>

#include "ng/simplify/expand.h"
#include "ng/simplify/simplify_rules.h"
#include "util/panic.h"

namespace ng {

namespace {

// The simplified operands of one node: on the stack for the usual few, on the
// heap beyond.
class OperandBuffer {
 public:
  explicit OperandBuffer(int n) : n_(n) {
    if (n > static_cast<int>(local_.size())) heap_.resize(n);
  }
  Expr& operator[](int i) { return heap_.empty() ? local_[i] : heap_[i]; }
  std::span<const Expr> Span() const {
    return heap_.empty() ? std::span<const Expr>(local_.data(), n_) : std::span<const Expr>(heap_);
  }

 private:
  int n_;
  std::array<Expr, 8> local_;
  std::vector<Expr> heap_;
};

// The nesting of Simplify on this thread: operands, and the nodes that the
// rules build and simplify again. Past the limit the evaluation fails with
// an engine error; the guard is undone however Simplify is left.
thread_local int simplifyDepth = 0;

class DepthGuard {
 public:
  DepthGuard() {
    if (++simplifyDepth > kMaxSimplifyDepth) [[unlikely]] {
      --simplifyDepth;
      throw Error(ErrorType::RecursionTooDeep);
    }
  }
  ~DepthGuard() { --simplifyDepth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

}  // namespace

int simplifyNesting() {
  return simplifyDepth;
}

Expr Simplify(MemoryContext& ctx, Expr x) {
  if (x.Simplified()) return x;
  const SimplifyRules& rules = SimplifyRules::Get();
  // A leaf without a rule of its kind is its own simplified form: expansion
  // and the extraction of common factors leave leaves alone. Only the
  // nesting is checked, as for any other node.
  if (x.IsLeaf() && rules.ForKind(x.Type) == nullptr) {
    if (simplifyDepth >= kMaxSimplifyDepth) [[unlikely]]
      throw Error(ErrorType::RecursionTooDeep);
    return x.WithFlags(kFlagSimplified);
  }
  const DepthGuard depth;
  Expr r = simplify1(ctx, x);
  r = expand(ctx, r);
  if (const SimplifyRule factorOut = rules.FactorOut()) r = factorOut(ctx, r);
  return r.WithFlags(kFlagSimplified);
}

Expr simplify1(MemoryContext& ctx, Expr x) {
  const int arity = Arity(x.Type);
  if (arity == 0) return simplify2(ctx, x);
  int n = arity;
  if (arity < 0) {
    n = ElementCount(x);
    if (n > Memory::kMaxOperands) util::Panic("invalid argument");
  }
  OperandBuffer operands(n);
  for (int i = 0; i < n; ++i) operands[i] = Simplify(ctx, ctx->At(x.Value + i));
  const std::int32_t first = ctx->NewAll(operands.Span());
  return simplify2(ctx, Expr{x.Type, 0, x.Size, first});
}

Expr simplify2(MemoryContext& ctx, Expr x) {
  const SimplifyRule rule = SimplifyRules::Get().ForKind(x.Type);
  return rule ? rule(ctx, x) : x;
}

}  // namespace ng
