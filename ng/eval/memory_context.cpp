#include "ng/eval/memory_context.h"

#include <algorithm>
#include <type_traits>

#include "util/sort.h"

namespace ng {

MemoryContext::MemoryContext(Memory& arena, SymbolContext& symbols, Scope& tmp, const Options& opt)
    : arena_(arena),
      symbols_(symbols),
      tmp_(tmp),
      opt_(opt),
      order_{nullptr, &symbols.strMap(), &symbols.nameKeys()} {}

namespace {

// a before b: kinds first, integers by value and symbols by the symbol
// order, as the structural order puts them, without its call; the rest by
// the order itself. A symbol still counts as one of the run's comparisons
// before the memo starts, as it did through that call.
bool before(const Memory& m, Expr a, Expr b, const symbolOrder* order, CompareMemo& memo) {
  if (a.Type != b.Type) return a.Type < b.Type;
  if (a.Type > ExprType::Symbol) return compare(m, a, b, order, memo) < 0;
  if (a.Type == ExprType::Integer) return a.Value < b.Value;
  memo.Wanted();
  return order->compare(a.Value, b.Value) < 0;
}

// How many of the list's first elements are in order. Most lists reach the
// constructors in order already (the rules build them from sorted
// operands): those are appended as they are, without a copy.
std::size_t orderedPrefix(const Memory& m, std::span<const Expr> list, const symbolOrder* order,
                          CompareMemo& memo) {
  std::size_t sorted = 1;
  while (sorted < list.size() && !before(m, list[sorted], list[sorted - 1], order, memo)) {
    ++sorted;
  }
  return sorted;
}

// Sorts the list, whose first `sorted` elements are in order and, when that
// is not all of them, the next comes before the last of those (as
// orderedPrefix finds them): a short rest is inserted element by element.
template <class Less>
void sortFrom(std::span<Expr> list, std::size_t sorted, Less less, std::vector<Expr>& scratch) {
  const std::size_t n = list.size();
  if (sorted >= n) return;
  if (n > 16) {
    scratch.resize(n);
    util::mergeSort(list, std::span<Expr>(scratch).first(n), less);
    return;
  }
  for (std::size_t i = sorted; i < n; ++i) {
    const Expr x = list[i];
    std::size_t j = i;
    // The first one inserted is known to move past its neighbour.
    if (i == sorted) {
      list[j] = list[j - 1];
      --j;
    }
    for (; j > 0 && less(x, list[j - 1]); --j) list[j] = list[j - 1];
    list[j] = x;
  }
}

}  // namespace

// The structural order is total, so every stable sort puts a list in the
// same order. The lists met are mostly in order already or short: the part
// in order is found first.
void MemoryContext::sortStable(std::span<Expr> list) const {
  const Memory& m = Mem();
  if (list.empty()) return;
  const std::size_t sorted = orderedPrefix(m, list, &order_, compares_);
  sortFrom(list, sorted, [&](Expr x, Expr y) { return before(m, x, y, &order_, compares_); },
           scratch_);
}

std::int32_t MemoryContext::appendSorted() {
  sortStable(std::span<Expr>(buf_));
  return Mem().NewL(buf_);
}

namespace {

template <class List>
bool inOrder(const Memory& m, const List& list, const symbolOrder* order, CompareMemo& memo) {
  for (std::size_t i = 1; i < static_cast<std::size_t>(list.size()); ++i) {
    if (before(m, list[i], list[i - 1], order, memo)) return false;
  }
  return true;
}

}  // namespace

bool MemoryContext::InOrder(ExprList list) const {
  return inOrder(Mem(), list, &order_, compares_);
}

bool MemoryContext::InOrder(std::span<const Expr> list) const {
  return inOrder(Mem(), list, &order_, compares_);
}

std::int32_t MemoryContext::NewSorted2(Expr a, Expr b) {
  return Compare(a, b) <= 0 ? Mem().New2(a, b) : Mem().New2(b, a);
}

MemoryContext::SortedCells MemoryContext::NewSortedL(std::span<const Expr> list) {
  if (list.size() > static_cast<std::size_t>(Memory::kMaxOperands)) return {};
  const auto n = static_cast<std::int32_t>(list.size());
  // One test of the run for the whole call: nothing here returns to it.
  Memory& m = Mem();
  if (n == 0) return {m.NewL(list), 0, true};
  const std::size_t sorted = orderedPrefix(m, list, &order_, compares_);
  if (sorted == list.size()) return {m.NewL(list), n, true};
  return {m.NewL(sortedCopy(list, sorted)), n, true};
}

std::span<const Expr> MemoryContext::sortedCopy(std::span<const Expr> list, std::size_t sorted) {
  const Memory& m = arena_;
  const auto less = [&](Expr x, Expr y) { return before(m, x, y, &order_, compares_); };
  // A short list is sorted on the stack: the context's working list is
  // allocated on its first use, which every fresh run would pay.
  if (list.size() <= few_.size()) {
    const std::span<Expr> copy(few_.data(), list.size());
    std::copy(list.begin(), list.end(), copy.begin());
    sortFrom(copy, sorted, less, scratch_);
    return copy;
  }
  buf_.assign(list.begin(), list.end());
  sortFrom(std::span<Expr>(buf_), sorted, less, scratch_);
  return buf_;
}

template <class List>
Expr MemoryContext::canonicalNary(ExprType type, const List& list, const Expr* last) {
  checkRunning();
  const std::int32_t neutral = type == ExprType::Mul ? 1 : 0;
  const auto keep = [&](Expr x) {
    return type == ExprType::MatAdd || x.Type != ExprType::Integer || x.Value != neutral;
  };
  // A list with no neutral operand is sorted from the part in order, and
  // taken as it is when that is the whole list.
  if constexpr (std::is_same_v<List, std::span<const Expr>>) {
    if (last == nullptr && list.size() >= 2 &&
        list.size() <= static_cast<std::size_t>(Memory::kMaxOperands) &&
        std::all_of(list.begin(), list.end(), keep)) {
      // The run was tested on entry.
      Memory& m = arena_;
      const auto n = static_cast<std::int16_t>(list.size());
      const std::size_t sorted = orderedPrefix(m, list, &order_, compares_);
      if (sorted == list.size()) return Expr{type, 0, n, m.NewL(list)};
      return Expr{type, 0, n, m.NewL(sortedCopy(list, sorted))};
    }
  }
  buf_.clear();
  for (const Expr x : list) {
    if (keep(x)) buf_.push_back(x);
  }
  if (last != nullptr && keep(*last)) buf_.push_back(*last);
  if (buf_.empty()) return Expr::Integer(neutral);
  if (buf_.size() == 1) return buf_[0];
  if (buf_.size() > static_cast<std::size_t>(Memory::kMaxOperands)) {
    Error(ErrorType::TooManyOperands);
  }
  const auto n = static_cast<std::int16_t>(buf_.size());
  return Expr{type, 0, n, appendSorted()};
}

Expr MemoryContext::AddL(std::span<const Expr> list) {
  return canonicalNary(ExprType::Add, list);
}
Expr MemoryContext::AddL(ExprList list) {
  return canonicalNary(ExprType::Add, list);
}
Expr MemoryContext::MulL(std::span<const Expr> list) {
  return canonicalNary(ExprType::Mul, list);
}
Expr MemoryContext::MulL(ExprList list) {
  return canonicalNary(ExprType::Mul, list);
}

Expr MemoryContext::Add(std::initializer_list<Expr> operands) {
  util::Assert(operands.size() >= 2, "");
  return AddL(std::span<const Expr>(operands.begin(), operands.size()));
}

Expr MemoryContext::Mul(std::initializer_list<Expr> operands) {
  util::Assert(operands.size() >= 2, "");
  return MulL(std::span<const Expr>(operands.begin(), operands.size()));
}

Expr MemoryContext::Mul2L(Expr x, std::span<const Expr> list) {
  return canonicalNary(ExprType::Mul, list, &x);
}

Expr MemoryContext::divIntegers(Expr a, Expr b) {
  Memory& m = Mem();
  const auto small = [](Expr x) { return x.Value > -1000 && x.Value < 1000; };
  if (!small(a) || !small(b)) return m.Div(a, b);
  if (b.Value == 1) return a;
  if (const Expr* kept = divNumCache_.Find(a.Value, b.Value)) return *kept;
  const Expr made{ExprType::Div, 0, 0, m.New2(Expr::Integer(a.Value), Expr::Integer(b.Value))};
  divNumCache_.Insert(a.Value, b.Value, made);
  return made;
}

Expr MemoryContext::MatAdd(std::initializer_list<Expr> operands) {
  return MatAddL(std::span<const Expr>(operands.begin(), operands.size()));
}

Expr MemoryContext::MatAddL(std::span<const Expr> list) {
  util::Assert(!list.empty(), "");
  return canonicalNary(ExprType::MatAdd, list);
}

Expr MemoryContext::MatMulL(std::span<const Expr> list) {
  const auto [x, ok] = Mem().MatMulL(list);
  if (!ok) Error(ErrorType::TooManyOperands);
  return x;
}

Expr MemoryContext::Dot(Expr a, Expr b) {
  return Expr{ExprType::Dot, 0, 0, NewSorted2(a, b)};
}

Expr MemoryContext::Crs(Expr a, Expr b) {
  if (Compare(a, b) <= 0) return Mem().Crs(a, b);
  Memory& m = Mem();
  return m.MinusMatrix(m.Crs(b, a));
}

namespace {

Expr mustMatrix(std::pair<Expr, bool> made) {
  util::Assert(made.second, "");
  return made.first;
}

}  // namespace

Expr MemoryContext::Mat(int cols, std::span<const Expr> elements) {
  return mustMatrix(Mem().Mat(cols, elements));
}

Expr MemoryContext::Mat2(std::span<const std::vector<Expr>> rows) {
  return mustMatrix(Mem().Mat2(rows));
}

Expr MemoryContext::MatZero(int rows, int cols) {
  return mustMatrix(Mem().MatZero(rows, cols));
}

Expr MemoryContext::MatOne(int rows, int cols) {
  util::Assert(rows == cols, "invalid arguments");
  return mustMatrix(Mem().MatOne(rows));
}

}  // namespace ng
