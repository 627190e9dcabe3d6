/*
 * Memoizes dependence answers and derivatives per node for the span of one differentiation.
 * Constructing a DiffRequest puts it in a thread-local slot unless a matching one is already
 * there, and the static calls find it through `of`, which demands the same context and the same
 * nonzero variable. Without a match, Depends computes the answer afresh, Derivative returns null
 * and Keep does nothing.
 */
#include "ng/calculus/diff_request.h"

#include "ng/analysis/inspect.h"

namespace ng {

namespace {

thread_local DiffRequest* requestInUse = nullptr;

// The mask must be a power of two less one, so table sizes only double from 64.
std::size_t slotOf(std::uint64_t key, std::size_t mask) {
  key *= 0x9e3779b97f4a7c15ull;
  return static_cast<std::size_t>(key >> 32) & mask;
}

constexpr std::uint64_t kPartialBit = std::uint64_t{1} << 63;

}  // namespace

DiffRequest::DiffRequest(MemoryContext& ctx, std::int32_t x)
    : ctx_(ctx), x_(x), presets_(!ctx.symbolContext().keyDepNodeMap().empty()), outer_(requestInUse) {
  // When a matching record is in use this one stays out, and outer_ equals requestInUse, so the
  // destructor's restore changes nothing. Scopes must therefore end in reverse order of creation.
  if (of(ctx, x) == nullptr) requestInUse = this;
}

DiffRequest::~DiffRequest() {
  requestInUse = outer_;
}

DiffRequest* DiffRequest::of(MemoryContext& ctx, std::int32_t x) {
  DiffRequest* const r = requestInUse;
  return r != nullptr && &r->ctx_ == &ctx && r->x_ == x && x != 0 ? r : nullptr;
}

// The pointer returned is good only until an add regrows the table.
const Expr* DiffRequest::table::find(std::uint64_t key) const {
  if (slots_.empty()) return nullptr;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = slotOf(key, mask);; i = (i + 1) & mask) {
    if (slots_[i].Key == key) return &slots_[i].Value;
    if (slots_[i].Key == 0) return nullptr;
  }
}

void DiffRequest::table::add(std::uint64_t key, Expr value) {
  // At most half the slots fill, so a probe always meets an empty one and ends: with 64 slots, the
  // 33rd entry (66 > 64) doubles them first.
  if (2 * (count_ + 1) > slots_.size()) {
    std::vector<Slot> old(slots_.empty() ? 64 : 2 * slots_.size());
    old.swap(slots_);
    // The re-adds below count every entry again.
    count_ = 0;
    for (const Slot& s : old) {
      if (s.Key != 0) add(s.Key, s.Value);
    }
  }
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = slotOf(key, mask);
  while (slots_[i].Key != 0) i = (i + 1) & mask;
  slots_[i] = Slot{key, value};
  ++count_;
}

// A node of a kind that binds or differentiates a variable, an indexed
// symbol (which may be a function of the variable's name), and any node
// under presets is asked of dependent; any other node depends on x when an
// operand does, as dependent's walk finds, and its operands are kept too.
bool DiffRequest::depends(Expr e) {
  if (e.IsLeaf()) {
    if (presets_) return dependent(ctx_, e, x_);
    return e.Type == ExprType::Symbol && e.Value == x_;
  }
  const std::uint64_t key = NodeKey(e);
  if (const Expr* known = dependence_.find(key)) return known->Value != 0;
  bool r = false;
  if (presets_ || (e.Type >= ExprType::SymN1 && e.Type <= ExprType::SymN4) ||
      Var(Layout(e.Type)[0])) {
    r = dependent(ctx_, e, x_);
  } else {
    for (const Expr o : ctx_->Operands(e)) {
      if (depends(o)) {
        r = true;
        break;
      }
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
  // The flag bit lets one node hold both its partial and its total derivative.
  return r->derivatives_.find(NodeKey(e) | (partial ? kPartialBit : 0));
}

void DiffRequest::Keep(MemoryContext& ctx, Expr e, std::int32_t x, bool partial, Expr d) {
  DiffRequest* const r = of(ctx, x);
  if (r == nullptr || e.IsLeaf()) return;
  r->derivatives_.add(NodeKey(e) | (partial ? kPartialBit : 0), d);
}

}  // namespace ng
