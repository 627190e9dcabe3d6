#pragma once
// One evaluation run: the evaluator's arena bound to its symbol table, the
// run's temporary scope, the definitions of earlier lines, the engine options
// and the run's caches. The context is also the unit of cancellation.
//
// Every operation of the arena is reached through the context: Mem() (or
// ctx->Op(...)) first tests the cancellation and throws RunCancelled instead
// of touching a cancelled run's arena. Engine code that already holds the
// arena finishes the operation in hand; its next access through the context
// throws. The canonical constructors below sort the operands of commutative
// kinds into the structural order (names by their texts), drop neutral
// operands and share small integer quotients; they never flatten or merge
// like terms, which is the simplifier's work.
//
// One worker thread uses a context; only Invalidate may be called from
// another thread.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <memory>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ng/eval/error.h"
#include "ng/eval/options.h"
#include "ng/eval/small_fraction_cache.h"
#include "ng/numeric/numeric.h"
#include "ng/store/expr.h"
#include "ng/store/memory.h"
#include "ng/store/structural_hash.h"
#include "ng/store/structural_order.h"
#include "ng/symbols/symbol_context.h"
#include "ng/symbols/symbol_order.h"

namespace ng {

// The failure of an arena access through a cancelled run context; not an
// engine Error. The evaluation service counts any failure caught while the
// run is Invalid() as its cancellation.
class RunCancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "run cancelled"; }
};

// Caches made and read by the services that own them (the simplifier's
// compiled patterns, dependency sets); the context only keeps them for the
// run's length.
struct PatternCache;
struct DepCache;
struct TermCountCache;

class MemoryContext {
 public:
  MemoryContext(Memory& arena, SymbolContext& symbols, Scope& tmp, const Options& opt);
  MemoryContext(const MemoryContext&) = delete;
  MemoryContext& operator=(const MemoryContext&) = delete;

  // --- Access to the arena and the run's parts ------------------------------

  Memory& Mem() {
    checkRunning();
    return arena_;
  }
  const Memory& Mem() const {
    checkRunning();
    return arena_;
  }
  Memory* operator->() { return &Mem(); }
  const Memory* operator->() const { return &Mem(); }

  SymbolContext& symbolContext() const { return symbols_; }
  Scope& tmp() const { return tmp_; }
  const Options& opt() const { return opt_; }

  // Exact values of the symbols defined by earlier lines, filled by the
  // evaluation service as the run proceeds.
  std::unordered_map<std::int32_t, Expr> defs;
  bool Defined(std::int32_t code) const { return defs.contains(code); }
  // Their numeric values.
  std::unordered_map<std::int32_t, Numeric> defsN;
  bool DefinedN(std::int32_t code) const { return defsN.contains(code); }

  // Caches filled on demand; they die with the context.
  std::unordered_map<Expr, std::pair<Expr, Expr>> realImagCache;
  // The terms an expansion reads a sum factor as when the sum's own terms
  // have sum factors, multiplied out, by the sum
  // (ng/simplify/expansion_plan.h): a sum nested in a derivative is a factor
  // of every product above it.
  std::unordered_map<Expr, std::vector<Expr>> sumFactorTerms;
  std::shared_ptr<DepCache> depCache;
  std::shared_ptr<PatternCache> patternCache;
  std::shared_ptr<TermCountCache> termCountCache;

  // A new temporary symbol of the run's scope.
  std::int32_t Temp() { return tmp_.AddTemp(); }
  // A new quantity symbol of the run's scope for a value with a unit.
  std::int32_t TempQty(const Quantity& q) { return tmp_.AddQty(q); }

  // Engine failures with no, one or two quoted expressions.
  [[noreturn]] void Error(ErrorType code) const { throw ng::Error(code); }
  [[noreturn]] void Error1(ErrorType code, Expr x) const { throw ng::Error(code, x); }
  [[noreturn]] void Error2(ErrorType code, Expr x, Expr y) const { throw ng::Error(code, x, y); }

  // Cancels the run; callable from any thread.
  void Invalidate() { cancelled_.store(true, std::memory_order_release); }
  bool Invalid() const { return cancelled_.load(std::memory_order_acquire); }

  // Compaction through the context (between runs, when no view is alive).
  // Every cached expression names cells the compaction moves, so the caches
  // are dropped with it.
  bool Shrink(std::span<Expr> roots) {
    if (!Mem().Shrink(roots)) return false;
    realImagCache.clear();
    sumFactorTerms.clear();
    depCache.reset();
    patternCache.reset();
    termCountCache.reset();
    divNumCache_.Clear();
    hashes_.Clear();
    compares_.Clear();
    equalities_.Clear();
    return true;
  }

  // --- Structural order with the names' texts -------------------------------

  // The structural order in which named symbols compare by name text.
  int Compare(Expr a, Expr b) const { return compare(Mem(), a, b, &order_, compares_); }
  // Structural equality (symbols by code), remembering long walks as Compare
  // does: like terms are looked up by hash and then checked equal in full.
  bool SameTree(Expr a, Expr b) const { return compare(Mem(), a, b, nullptr, equalities_) == 0; }
  // A hash that structurally equal expressions share, over the whole tree;
  // each node's is kept for the run.
  std::size_t Hash(Expr x) const { return hashes_.Of(Mem(), x); }
  // Stable sort by Compare.
  void Sort(std::span<Expr> list) const { sortStable(list); }
  // Whether the list is sorted by Compare.
  bool InOrder(ExprList list) const;
  bool InOrder(std::span<const Expr> list) const;
  // Appends a and b as two cells, the one that is not greater first; the
  // index of the first.
  std::int32_t NewSorted2(Expr a, Expr b);
  struct SortedCells {
    std::int32_t Index = 0;
    std::int32_t Count = 0;
    bool Ok = false;
  };
  // Appends the list sorted by Compare; more than 32767 operands are not ok
  // and append nothing.
  SortedCells NewSortedL(std::span<const Expr> list);

  // --- Canonical constructors ------------------------------------------------

  // The sum without its integer zeros: 0 when none is left, the one left
  // itself, else a sum over the sorted operands; Error 1 beyond 32767.
  Expr AddL(std::span<const Expr> list);
  Expr AddL(ExprList list);
  // The product without its integer ones (1 when none is left).
  Expr MulL(std::span<const Expr> list);
  Expr MulL(ExprList list);
  // At least two operands (a programming error otherwise, empty text).
  Expr Add(std::initializer_list<Expr> operands);
  Expr Mul(std::initializer_list<Expr> operands);
  // MulL of the list with x after its last element; both give one node.
  Expr Mul2L(Expr x, std::span<const Expr> list);
  Expr Mul2R(std::span<const Expr> list, Expr x) { return Mul2L(x, list); }
  // a / b. Integers below 1000 in magnitude: a itself over 1, else the
  // quotient shared by the whole run; the quotient is never reduced and a
  // zero denominator is kept. Other operands: Div of the arena, inline, as
  // every quotient the rules build passes here.
  Expr Div(Expr a, Expr b) {
    if (a.Type != ExprType::Integer || b.Type != ExprType::Integer) return Mem().Div(a, b);
    return divIntegers(a, b);
  }
  // Matrix sums: one operand is itself, more are sorted; an empty list is a
  // programming error (empty text); Error 1 beyond 32767.
  Expr MatAdd(std::initializer_list<Expr> operands);
  Expr MatAddL(std::span<const Expr> list);
  // Matrix products keep their order; Error 1 beyond 32767.
  Expr MatMulL(std::span<const Expr> list);
  // a . b with the operands sorted.
  Expr Dot(Expr a, Expr b);
  // a x b, or -(b x a) as a scalar multiple when b comes first.
  Expr Crs(Expr a, Expr b);

  // Matrix literals; shapes beyond 10 are programming errors (empty text).
  Expr Mat(int cols, std::span<const Expr> elements);
  Expr Mat2(std::span<const std::vector<Expr>> rows);
  Expr MatZero(int rows, int cols);
  // "invalid arguments" unless square.
  Expr MatOne(int rows, int cols);
  // A column vector of 2 to 10 elements.
  Expr Vec(std::span<const Expr> elements) { return Mat(1, elements); }

 private:
  void checkRunning() const {
    if (cancelled_.load(std::memory_order_acquire)) [[unlikely]]
      throw RunCancelled();
  }
  // The list, and then *last when given, without the kind's neutral integer
  // (none for matrix sums), sorted, as a node of the kind.
  template <class List>
  Expr canonicalNary(ExprType type, const List& list, const Expr* last = nullptr);
  // Div of two integers.
  Expr divIntegers(Expr a, Expr b);
  // The list sorted, its first `sorted` operands in order already: in the
  // context's working cells, valid until the next constructor call.
  std::span<const Expr> sortedCopy(std::span<const Expr> list, std::size_t sorted);
  // Stable sort by Compare.
  void sortStable(std::span<Expr> list) const;
  // Sorts buf_ and appends it; the index of the first cell.
  std::int32_t appendSorted();

  Memory& arena_;
  SymbolContext& symbols_;
  Scope& tmp_;
  const Options opt_;
  const symbolOrder order_;
  SmallFractionCache divNumCache_;
  mutable StructuralHashes hashes_;
  mutable CompareMemo compares_;
  mutable CompareMemo equalities_;
  // Working lists of the constructors; no constructor calls another while
  // it uses them.
  std::vector<Expr> buf_;
  std::array<Expr, 8> few_;
  mutable std::vector<Expr> scratch_;
  std::atomic<bool> cancelled_{false};
};

inline std::unique_ptr<MemoryContext> CreateMemoryContext(Memory& arena, SymbolContext& symbols,
                                                          Scope& tmp, const Options& opt) {
  return std::make_unique<MemoryContext>(arena, symbols, tmp, opt);
}

}  // namespace ng
