#pragma once
// Vector spaces over numbered bases: like terms and like factors collected as
// arithmetic on coefficient vectors. A basis numbers the distinct elements it
// has met (0, 1, 2, ... by first registration); a vector holds (number,
// coefficient) entries over one basis. Collecting an entry list into a vector
// merges the coefficients of equal elements, two vectors over one basis merge
// entry by entry, and a vector turns back into entries.
//
// Everything is generic over the entry, element and coefficient types; what
// depends on them comes in as function values: the element comparison (when
// the basis is made), the split of an entry into (coefficient, element), the
// zero test, the reducer of the coefficients of one element, the merge
// operation and the maker of an entry. An optional function value is absent
// when passed as nullptr (or as an empty std::function): an absent zero test
// calls nothing zero, an absent reducer requires one coefficient per element.
//
// The simplifier collects terms and factors with these, and unit arithmetic
// multiplies units and reduces them to dimensions with them.

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "ctn/map.h"
#include "ctn/ordering.h"
#include "util/panic.h"
#include "util/sort.h"

namespace ng {

namespace vs_detail {

// Whether an optional function value was given.
template <class F>
constexpr bool given(const F& f) {
  if constexpr (std::is_null_pointer_v<std::remove_cvref_t<F>>) {
    return false;
  } else if constexpr (std::is_function_v<F>) {
    return true;
  } else if constexpr (std::is_constructible_v<bool, const F&>) {
    return static_cast<bool>(f);
  } else {
    return true;
  }
}

template <class F>
constexpr bool absentType = std::is_null_pointer_v<std::remove_cvref_t<F>>;

template <class F, class C>
bool isZero(const F& zero, const C& c) {
  if constexpr (absentType<F>) {
    return false;
  } else {
    return given(zero) && zero(c);
  }
}

inline bool strictlyAscending(std::span<const int> numbers) {
  for (std::size_t i = 1; i < numbers.size(); ++i) {
    if (numbers[i] <= numbers[i - 1]) return false;
  }
  return true;
}

// Stops the program (empty message) when a number occurs twice. Vectors made
// by vectorize are ascending and pass at once; small ones are scanned.
inline void assertDistinct(std::span<const int> numbers) {
  if (strictlyAscending(numbers)) return;
  if (numbers.size() <= 16) {
    for (std::size_t i = 1; i < numbers.size(); ++i) {
      for (std::size_t j = 0; j < i; ++j) util::Assert(numbers[i] != numbers[j], "");
    }
    return;
  }
  std::vector<int> sorted(numbers.begin(), numbers.end());
  util::SortStable(sorted, std::less<int>());
  for (std::size_t i = 1; i < sorted.size(); ++i) util::Assert(sorted[i] != sorted[i - 1], "");
}

// Positions of distinct base numbers, for looking one number up.
class NumberIndex {
 public:
  explicit NumberIndex(std::span<const int> numbers) : numbers_(numbers) {
    if (numbers.size() > kLinear) {
      map_.reserve(numbers.size());
      for (std::size_t i = 0; i < numbers.size(); ++i)
        map_.emplace(numbers[i], static_cast<int>(i));
    }
  }
  // The position of n, or -1.
  int find(int n) const {
    if (numbers_.size() <= kLinear) {
      for (std::size_t i = 0; i < numbers_.size(); ++i) {
        if (numbers_[i] == n) return static_cast<int>(i);
      }
      return -1;
    }
    const auto it = map_.find(n);
    return it == map_.end() ? -1 : it->second;
  }

 private:
  static constexpr std::size_t kLinear = 16;
  std::span<const int> numbers_;
  std::unordered_map<int, int> map_;
};

}  // namespace vs_detail

// A basis made with this comparison has no mapping: every registration gets a
// new number and no two elements are identified.
struct NoBasisCompare {
  template <class B>
  int operator()(const B&, const B&) const {
    util::Panic("invalid usage: no cmp fn");
  }
};

// A comparison whose zero is an equality that a hash agrees with: a basis
// made with it finds equal elements by hashing, and orders them only when
// asked for the least.
template <class Cmp, class B>
concept HashedCompare = requires(const Cmp& c, const B& x) {
  { c.hash(x) } -> std::convertible_to<std::size_t>;
  { c.equal(x, x) } -> std::convertible_to<bool>;
};

namespace vs_detail {

// The numbers of a basis's elements by hash, in a table of open addressing.
class HashIndex {
 public:
  bool empty() const { return hashes_.empty(); }
  // The number of the registered element that eq says is equal, or -1.
  template <class Eq>
  int find(std::size_t h, Eq&& eq) const {
    for (std::size_t s = h & mask_;; s = (s + 1) & mask_) {
      const int n = slots_[s] - 1;
      if (n < 0) return -1;
      if (hashes_[n] == h && eq(n)) return n;
    }
  }
  // Enters the next number under its hash.
  void add(std::size_t h) {
    hashes_.push_back(h);
    if (2 * hashes_.size() > slots_.size()) {
      rebuild(std::max<std::size_t>(32, 2 * slots_.size()));
    } else {
      place(hashes_.size() - 1);
    }
  }
  // Number n gets another hash.
  void rehash(int n, std::size_t h) {
    hashes_[n] = h;
    rebuild(slots_.size());
  }

 private:
  void place(std::size_t n) {
    std::size_t s = hashes_[n] & mask_;
    while (slots_[s] != 0) s = (s + 1) & mask_;
    slots_[s] = static_cast<int>(n) + 1;
  }
  void rebuild(std::size_t size) {
    slots_.assign(size, 0);
    mask_ = size - 1;
    for (std::size_t n = 0; n < hashes_.size(); ++n) place(n);
  }

  std::vector<std::size_t> hashes_;
  std::vector<int> slots_;
  std::size_t mask_ = 0;
};

}  // namespace vs_detail

// A numbering of distinct elements of B by first registration. Cmp compares
// two elements giving a negative, zero or positive native integer. The basis
// is mutable and belongs to the caller that made it; vectors refer to its
// elements only by number. Numbers are never removed or reused.
template <class B, class Cmp = std::function<int(const B&, const B&)>>
class basis {
  static constexpr bool kHashed = HashedCompare<Cmp, B>;

 public:
  using Mapping = ctn::Map<B, int, ctn::FromStdCmpT<Cmp>>;

  // Without a comparison.
  basis() = default;
  explicit basis(Cmp cmp) {
    if constexpr (kHashed) {
      cmp_.emplace(std::move(cmp));
    } else if constexpr (!std::is_same_v<Cmp, NoBasisCompare>) {
      if (vs_detail::given(cmp)) mapping.emplace(ctn::FromStdCmp(std::move(cmp)));
    }
  }

  // The number of each registered element under the comparison; absent when
  // the basis was made without one, or with a hashed comparison.
  std::optional<Mapping> mapping;
  // The registered elements; an element's number is its index. Most bases
  // hold a few elements, which live in the basis itself.
  boost::container::small_vector<B, 8> list;

  int size() const { return static_cast<int>(list.size()); }
  // Room for n more elements, growing geometrically.
  void reserveMore(std::size_t n) {
    if (list.size() + n > list.capacity()) list.reserve(std::max(list.size() + n, 2 * list.capacity()));
  }

  // x's number, registering x when it is new (always, without a comparison).
  int getNumber(const B& x) {
    if constexpr (kHashed) {
      if (cmp_) {
        if (const int n = findHashed(x); n >= 0) return n;
        if (!index_.empty()) {
          index_.add(cmp_->hash(x));
        } else if (size() == kScanned) {
          // From here on equal elements are found by hash.
          for (const B& y : list) index_.add(cmp_->hash(y));
          index_.add(cmp_->hash(x));
        }
      }
    } else if (mapping) {
      if (const int* n = mapping->Lookup(x)) return *n;
      mapping = mapping->Inserted(x, size());
    }
    list.push_back(x);
    return size() - 1;
  }

  const B& get(int n) const { return list[checkIndex(n)]; }

  // (number, true) when x is registered, else (0, false); never registers.
  std::pair<int, bool> lookup(const B& x) const {
    if constexpr (kHashed) {
      if (!cmp_) util::Panic("invalid usage: no cmp fn");
      const int n = findHashed(x);
      return n >= 0 ? std::pair<int, bool>{n, true} : std::pair<int, bool>{0, false};
    } else {
      if (!mapping) util::Panic("invalid usage: no cmp fn");
      if (const int* n = mapping->Lookup(x)) return {*n, true};
      return {0, false};
    }
  }

  // The number of the least registered element under the comparison.
  int getMinNumber() const {
    if constexpr (kHashed) {
      if (!cmp_) util::Panic("invalid usage: no cmp fn");
      if (list.empty()) util::Panic("invalid usage: empty basis");
      int least = 0;
      for (int n = 1; n < size(); ++n) {
        if ((*cmp_)(list[n], list[least]) < 0) least = n;
      }
      return least;
    } else {
      if (!mapping) util::Panic("invalid usage: no cmp fn");
      const auto* e = mapping->Min();
      if (!e) util::Panic("invalid usage: empty basis");
      return e->Value;
    }
  }

  // The element numbered n becomes x; the caller keeps the elements distinct.
  void override(int n, B x) {
    checkIndex(n);
    if constexpr (kHashed) {
      if (cmp_ && !index_.empty()) index_.rehash(n, cmp_->hash(x));
    } else if (mapping) {
      mapping = mapping->Deleted(list[n]).Inserted(x, n);
    }
    list[n] = std::move(x);
  }

 private:
  int checkIndex(int n) const {
    if (n < 0 || n >= size()) [[unlikely]]
      util::Panic("index out of range");
    return n;
  }
  // A few elements are compared one by one; more are looked up by hash.
  static constexpr int kScanned = 8;
  int findHashed(const B& x) const {
    if (index_.empty()) {
      for (int n = 0; n < size(); ++n) {
        if (cmp_->equal(list[n], x)) return n;
      }
      return -1;
    }
    return index_.find(cmp_->hash(x), [&](int n) { return cmp_->equal(list[n], x); });
  }

  // The hashed comparison and its index (unused otherwise; empty while the
  // elements are few).
  std::optional<Cmp> cmp_;
  vs_detail::HashIndex index_;
};

// A new empty basis; a null or empty comparison makes one without mapping.
template <class B, class Cmp>
basis<B, Cmp> emptyBasis(Cmp cmp) {
  return basis<B, Cmp>(std::move(cmp));
}
template <class B>
basis<B, NoBasisCompare> emptyBasis() {
  return basis<B, NoBasisCompare>();
}

// Coefficients over the numbers of one basis; a number occurs at most once.
// The order of the entries is part of each operation's result.
template <class C>
struct vector {
  // Most vectors are short: their entries live in the vector itself.
  static constexpr std::size_t kInline = 6;
  boost::container::small_vector<int, kInline> bases;
  boost::container::small_vector<C, kInline> coefficients;

  int dim() const { return static_cast<int>(bases.size()); }
  std::span<const int> numbers() const { return {bases.data(), bases.size()}; }
  void append(int n, C c) {
    bases.push_back(n);
    coefficients.push_back(std::move(c));
  }
  void reserve(std::size_t n) {
    bases.reserve(n);
    coefficients.reserve(n);
  }
};

namespace vs_detail {

// Drops, in place and keeping the order, the entries whose coefficient is zero.
template <class C, class Z>
void dropZeros(vector<C>& v, const Z& zero) {
  if (!given(zero)) return;
  std::size_t out = 0;
  for (std::size_t i = 0; i < v.bases.size(); ++i) {
    if (isZero(zero, v.coefficients[i])) continue;
    if (out != i) {
      v.bases[out] = v.bases[i];
      v.coefficients[out] = std::move(v.coefficients[i]);
    }
    ++out;
  }
  v.bases.resize(out);
  v.coefficients.erase(v.coefficients.begin() + out, v.coefficients.end());
}

}  // namespace vs_detail

// Splits each entry into (coefficient, element), numbers the elements in the
// basis (new ones appended) and reduces the coefficients of each number with
// the reducer, in entry order. The result is ascending by number; reduced
// coefficients that the zero test calls zero are left out (their elements
// keep their numbers). Without a reducer an element met twice stops the
// program (empty message).
template <class Entries, class B, class Cmp, class Split, class Zero = std::nullptr_t,
          class Reducer = std::nullptr_t>
auto vectorize(const Entries& entries, basis<B, Cmp>& b, Split&& split, const Zero& zero = nullptr,
               const Reducer& reducer = nullptr) {
  using C = std::remove_cvref_t<decltype(split(*std::begin(entries)).first)>;
  vector<C> v;
  if constexpr (requires { std::size(entries); }) {
    v.reserve(std::size(entries));
    b.reserveMore(std::size(entries));
  }
  for (const auto& e : entries) {
    auto [c, x] = split(e);
    v.bases.push_back(b.getNumber(x));
    v.coefficients.push_back(std::move(c));
  }
  const bool reduce = vs_detail::given(reducer);
  if (vs_detail::strictlyAscending(v.numbers())) {
    // Every number once, already in order: each group is one coefficient.
    if constexpr (!vs_detail::absentType<Reducer>) {
      if (reduce) {
        for (C& c : v.coefficients) c = reducer(std::span<const C>(&c, 1));
      }
    }
    vs_detail::dropZeros(v, zero);
    return v;
  }
  // Group by number, keeping entry order inside each group: by counting
  // when the numbers are few against the entries, else by a stable sort.
  std::vector<int> order(v.bases.size());
  const std::size_t numbers = static_cast<std::size_t>(b.size());
  if (numbers <= 4 * order.size() + 16) {
    std::vector<int> start(numbers + 1, 0);
    for (const int n : v.bases) ++start[n + 1];
    for (std::size_t n = 0; n < numbers; ++n) start[n + 1] += start[n];
    for (std::size_t i = 0; i < order.size(); ++i) order[start[v.bases[i]]++] = static_cast<int>(i);
  } else {
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    util::SortStable(order, [&v](int i, int j) { return v.bases[i] < v.bases[j]; });
  }
  vector<C> out;
  out.reserve(order.size());
  std::vector<C> group;
  for (std::size_t i = 0; i < order.size();) {
    const int n = v.bases[order[i]];
    group.clear();
    for (; i < order.size() && v.bases[order[i]] == n; ++i) {
      group.push_back(std::move(v.coefficients[order[i]]));
    }
    if (!reduce) {
      util::Assert(group.size() == 1, "");
      if (!vs_detail::isZero(zero, group[0])) out.append(n, std::move(group[0]));
      continue;
    }
    if constexpr (!vs_detail::absentType<Reducer>) {
      C c = reducer(std::span<const C>(group));
      if (!vs_detail::isZero(zero, c)) out.append(n, std::move(c));
    }
  }
  return out;
}

// The entries maker(coefficient, element) of the vector in its order, less
// those whose coefficient the zero test calls zero. A number repeated in the
// vector stops the program (empty message).
template <class C, class B, class Cmp, class Zero, class Maker>
auto devectorize(const vector<C>& v, const basis<B, Cmp>& b, const Zero& zero, Maker&& maker) {
  using E = std::remove_cvref_t<decltype(maker(v.coefficients[0], b.get(0)))>;
  vs_detail::assertDistinct(v.numbers());
  std::vector<E> out;
  if (!vs_detail::given(zero)) out.reserve(v.bases.size());
  for (std::size_t i = 0; i < v.bases.size(); ++i) {
    if (vs_detail::isZero(zero, v.coefficients[i])) continue;
    out.push_back(maker(v.coefficients[i], b.get(v.bases[i])));
  }
  return out;
}

// Merges two vectors over one basis: a number only in a gives op(its
// coefficient, k), only in b gives op(k, its coefficient), in both
// op(a's, b's); values that the zero test calls zero are dropped. Order: a's
// own numbers in a's order, then b's own in b's order, then the common ones
// ascending. A number repeated in either vector stops the program (empty
// message).
template <class C, class Zero, class Op>
vector<C> combine(const vector<C>& a, const vector<C>& b, const C& k, const Zero& zero, Op&& op) {
  vs_detail::assertDistinct(a.numbers());
  vs_detail::assertDistinct(b.numbers());
  const std::size_t na = a.bases.size(), nb = b.bases.size();
  vector<C> out;
  out.reserve(na + nb);
  auto emit = [&](int n, C c) {
    if (!vs_detail::isZero(zero, c)) out.append(n, std::move(c));
  };
  if (vs_detail::strictlyAscending(a.numbers()) && vs_detail::strictlyAscending(b.numbers())) {
    // Both ascending (as vectorize makes them): three merge walks, no index.
    for (std::size_t i = 0, j = 0; i < na; ++i) {
      while (j < nb && b.bases[j] < a.bases[i]) ++j;
      if (j == nb || b.bases[j] != a.bases[i]) emit(a.bases[i], op(a.coefficients[i], k));
    }
    for (std::size_t i = 0, j = 0; j < nb; ++j) {
      while (i < na && a.bases[i] < b.bases[j]) ++i;
      if (i == na || a.bases[i] != b.bases[j]) emit(b.bases[j], op(k, b.coefficients[j]));
    }
    for (std::size_t i = 0, j = 0; i < na && j < nb;) {
      if (a.bases[i] < b.bases[j]) {
        ++i;
      } else if (b.bases[j] < a.bases[i]) {
        ++j;
      } else {
        emit(a.bases[i], op(a.coefficients[i], b.coefficients[j]));
        ++i, ++j;
      }
    }
    return out;
  }
  // Position in b of each number of a (-1 when only in a), and whether each
  // entry of b is common.
  std::vector<int> inB(na, -1);
  std::vector<char> commonB(nb, 0);
  const vs_detail::NumberIndex indexA(a.numbers());
  for (std::size_t j = 0; j < nb; ++j) {
    const int i = indexA.find(b.bases[j]);
    if (i < 0) continue;
    inB[i] = static_cast<int>(j);
    commonB[j] = 1;
  }
  std::vector<int> shared;  // positions in a of the common numbers
  for (std::size_t i = 0; i < na; ++i) {
    if (inB[i] < 0) {
      emit(a.bases[i], op(a.coefficients[i], k));
    } else {
      shared.push_back(static_cast<int>(i));
    }
  }
  for (std::size_t j = 0; j < nb; ++j) {
    if (!commonB[j]) emit(b.bases[j], op(k, b.coefficients[j]));
  }
  util::SortStable(shared, [&a](int i, int j) { return a.bases[i] < a.bases[j]; });
  for (const int i : shared) emit(a.bases[i], op(a.coefficients[i], b.coefficients[inB[i]]));
  return out;
}

// The base numbers that every vector holds, ascending, each with its position
// in every vector in the order given. No vectors give an empty map. A number
// met twice in one vector after the first stops the program (empty message).
template <class C>
ctn::Map<int, std::vector<int>> getCommonBases(std::span<const vector<C>> vectors) {
  ctn::Map<int, std::vector<int>> out;
  if (vectors.empty()) return out;
  struct Slot {
    std::vector<int> positions;
    std::size_t seenIn = 0;  // the last vector that held the number
  };
  std::unordered_map<int, Slot> slots;
  const vector<C>& first = vectors[0];
  for (std::size_t i = 0; i < first.bases.size(); ++i) {
    slots[first.bases[i]] = Slot{{static_cast<int>(i)}, 0};
  }
  for (std::size_t k = 1; k < vectors.size() && !slots.empty(); ++k) {
    const vector<C>& v = vectors[k];
    for (std::size_t i = 0; i < v.bases.size(); ++i) {
      const auto it = slots.find(v.bases[i]);
      if (it == slots.end()) continue;
      util::Assert(it->second.seenIn != k, "");
      it->second.positions.push_back(static_cast<int>(i));
      it->second.seenIn = k;
    }
    std::erase_if(slots, [k](const auto& s) { return s.second.seenIn != k; });
  }
  std::vector<int> numbers;
  numbers.reserve(slots.size());
  for (const auto& s : slots) numbers.push_back(s.first);
  util::SortStable(numbers, std::less<int>());
  for (const int n : numbers) out = out.Inserted(n, std::move(slots[n].positions));
  return out;
}

template <class C>
ctn::Map<int, std::vector<int>> getCommonBases(const std::vector<vector<C>>& vectors) {
  return getCommonBases(std::span<const vector<C>>(vectors));
}

}  // namespace ng
