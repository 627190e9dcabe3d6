/*
 * Measures nesting depth with an explicit stack, so that measuring a very deep expression cannot
 * itself overflow the call stack. Each frame is one node on the current path; when its operands
 * are done, its depth goes into the memo and up to its parent. CheckNesting turns a depth beyond
 * the budget into a failure.
 */
#include "ng/run/nesting_budget.h"

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <vector>

#include "ng/run/error.h"
#include "ng/run/memory_context.h"

namespace ng {

namespace {

class depthWalk {
 public:
  depthWalk(const Memory& m, const std::unordered_map<std::int32_t, Expr>* defs, int limit)
      : m_(m), defs_(defs), limit_(limit) {}

  int run(Expr root) {
    if (const std::optional<int> d = enter(root)) return *d;
    while (!stack_.empty()) {
      // Every frame is one level of the path, so the answer is settled before the rest is visited.
      if (stack_.size() > static_cast<std::size_t>(limit_)) return limit_ + 1;
      Frame& f = stack_.back();
      if (f.next < f.count) {
        const Expr child = f.definition ? *f.definition : m_.At(f.x.Value + f.next);
        ++f.next;
        // enter pushes a frame (invalidating f) only when it returns nothing.
        if (const std::optional<int> d = enter(child)) f.deepest = std::max(f.deepest, *d);
        continue;
      }
      const int depth = f.deepest + 1;
      memo_.insert_or_assign(f.x.WithFlags(0), depth);
      // The symbol leaves the path here, so a later use elsewhere is no longer taken for a cycle.
      if (f.definition) active_.erase(f.x.Value);
      stack_.pop_back();
      // A memoized depth can pass the limit while the stack is short: with limit 10, a known depth
      // of 8 under 5 frames gives 13, reported as 11.
      if (stack_.empty()) return std::min(depth, limit_ + 1);
      stack_.back().deepest = std::max(stack_.back().deepest, depth);
    }
    return 0;
  }

 private:
  struct Frame {
    Expr x;
    int next = 0;
    int count = 0;
    int deepest = 0;
    // The definition of a defined symbol x, its one operand here.
    std::optional<Expr> definition;
  };

  // The depth of x when it is known at once; otherwise x's frame is pushed.
  std::optional<int> enter(Expr x) {
    if (x.Type == ExprType::Symbol) {
      if (defs_ == nullptr) return 1;
      const auto def = defs_->find(x.Value);
      // A symbol without a definition, or met inside its own, counts as a leaf. With x defined as
      // x + 1, the inner x gives 1, the sum 2 and the outer x 3.
      if (def == defs_->end() || active_.contains(x.Value)) return 1;
      if (const auto known = memo_.find(x.WithFlags(0)); known != memo_.end()) return known->second;
      active_.insert(x.Value);
      stack_.push_back(Frame{x, 0, 1, 0, def->second});
      return std::nullopt;
    }
    if (x.IsLeaf()) return 1;
    if (const auto known = memo_.find(x.WithFlags(0)); known != memo_.end()) return known->second;
    stack_.push_back(Frame{x, 0, OperandCount(x), 0, std::nullopt});
    return std::nullopt;
  }

  const Memory& m_;
  const std::unordered_map<std::int32_t, Expr>* defs_;
  const int limit_;
  std::vector<Frame> stack_;
  std::unordered_map<Expr, int> memo_;
  // The defined symbols whose definitions are open on the current path.
  std::unordered_set<std::int32_t> active_;
};

}  // namespace

int NestingDepth(const Memory& m, Expr x, const std::unordered_map<std::int32_t, Expr>* defs,
                 int limit) {
  return depthWalk(m, defs, limit).run(x);
}

void CheckNesting(MemoryContext& run, Expr x, bool withDefinitions) {
  const int depth =
      NestingDepth(run.Mem(), x, withDefinitions ? &run.defs : nullptr, kNestingBudget);
  if (depth > kNestingBudget) run.Error(ErrorType::RecursionTooDeep);
}

}  // namespace ng
