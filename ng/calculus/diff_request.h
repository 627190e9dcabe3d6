#pragma once
// What one differentiation learns of the parts it meets, kept while it
// lasts. The rules ask of every part again whether it depends on the
// variable, one level down each time (the chain rule before each inner
// derivative, and that derivative itself), and each question walked the
// part down to the variable anew; and an inner function shared by several
// factors (u in sin(u)^2 cos(u)) had its derivative made once per factor.
// Here every node is walked once, and a part's derivative is made once and
// handed out again. The answers are those of dependent
// (ng/simplify/inspect.h) and diff (ng/calculus/diff.h).

#include <cstdint>
#include <optional>
#include <vector>

#include "ng/run/memory_context.h"
#include "ng/store/expr.h"

namespace ng {

// The record of one outermost differentiation by one variable in one run,
// for as long as its scope lives. A differentiation nested in it by the same
// variable in the same run shares it; any other keeps its own while it
// lasts. One thread, one record in use at a time.
class DiffRequest {
 public:
  DiffRequest(MemoryContext& ctx, std::int32_t x);
  ~DiffRequest();
  DiffRequest(const DiffRequest&) = delete;
  DiffRequest& operator=(const DiffRequest&) = delete;

  // dependent(ctx, e, x), from the record in use when it is one by x in
  // this run.
  static bool Depends(MemoryContext& ctx, Expr e, std::int32_t x);
  // The derivative made before in the record in use for the simplified
  // compound e (by x, partial or not, without an out-flag), or null.
  static const Expr* Derivative(MemoryContext& ctx, Expr e, std::int32_t x, bool partial);
  // Keeps d as that derivative.
  static void Keep(MemoryContext& ctx, Expr e, std::int32_t x, bool partial, Expr d);
  // The simplified node of kind `type` over the operand u met before in the
  // record in use (one that Met kept), or null: the rules build cos u for
  // sin u and sin u for cos u, and the input often holds them already.
  static const Expr* Function(MemoryContext& ctx, std::int32_t x, ExprType type, Expr u);
  // Keeps the simplified node f of one operand u.
  static void Met(MemoryContext& ctx, std::int32_t x, Expr f, Expr u);

 private:
  // Open addressing by node key (0: an empty slot; no compound node has
  // that key; the partial flag takes the key's top bit, which no kind
  // reaches).
  struct Slot {
    std::uint64_t Key = 0;
    Expr Value;
  };
  // The first few entries in a short list, read in turn (most
  // differentiations meet few parts); the rest by open addressing.
  class table {
   public:
    const Expr* find(std::uint64_t key) const;
    void add(std::uint64_t key, Expr value);

   private:
    static constexpr std::size_t kFew = 16;
    // Left uninitialized: only the first fewCount_ are read.
    union fewList {
      fewList() {}
      Slot items[kFew];
    };
    fewList few_;
    std::size_t fewCount_ = 0;
    std::vector<Slot> slots_;
    std::size_t count_ = 0;
  };
  static DiffRequest* of(MemoryContext& ctx, std::int32_t x);
  bool depends(Expr e);
  // Whether operands that are leaves, or nodes of leaves of kinds that bind
  // nothing, hold x; none for any deeper operand.
  std::optional<bool> shallowDepends(ExprList operands) const;

  MemoryContext& ctx_;
  const std::int32_t x_;
  // Presets make dependence more than occurrence: each node is then asked
  // of dependent itself. Only the run's presets are read, and they do not
  // change during a differentiation.
  bool presets_ = false;
  DiffRequest* outer_;
  // The answers as the integers 0 and 1.
  table dependence_;
  // The derivatives, and the nodes that Met kept under keys of their own.
  table derivatives_;
};

}  // namespace ng
