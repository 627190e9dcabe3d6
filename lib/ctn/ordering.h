#pragma once
// Three-way comparison results and the comparisons that drive every ordered
// container. An Ordering is 0, 1 or 2, not a sign: branch on its names.

#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace ctn {

// Held in a signed 32-bit integer; a value outside the three is a programming
// error wherever it is branched on.
enum class Ordering : std::int32_t { Less = 0, Equal = 1, Greater = 2 };

// Natural order of integers (signed) and of text (bytewise, unsigned).
struct DefaultCompareT {
  template <class T>
  constexpr Ordering operator()(const T& a, const T& b) const noexcept {
    if (a == b) return Ordering::Equal;
    return a < b ? Ordering::Less : Ordering::Greater;
  }
  Ordering operator()(std::string_view a, std::string_view b) const noexcept {
    // std::string_view compares through char_traits<char>, i.e. as unsigned bytes.
    const int r = a.compare(b);
    return r == 0 ? Ordering::Equal : r < 0 ? Ordering::Less : Ordering::Greater;
  }
};
inline constexpr DefaultCompareT DefaultCompare{};

// Order of object addresses; stable within one run only, null first.
struct PointerCompareT {
  template <class T>
  Ordering operator()(const T* a, const T* b) const noexcept {
    if (a == b) return Ordering::Equal;
    return std::less<const T*>{}(a, b) ? Ordering::Less : Ordering::Greater;
  }
  template <class T>
  Ordering operator()(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) const noexcept {
    return (*this)(a.get(), b.get());
  }
};
inline constexpr PointerCompareT PointerCompare{};

// A comparison from a function returning a negative, zero or positive integer;
// only the sign of its result matters.
template <class F>
struct FromStdCmpT {
  F f;
  template <class T>
  Ordering operator()(const T& a, const T& b) const {
    const auto r = f(a, b);
    if (r < 0) return Ordering::Less;
    if (r == 0) return Ordering::Equal;
    return Ordering::Greater;
  }
};
template <class F>
FromStdCmpT<F> FromStdCmp(F f) {
  return FromStdCmpT<F>{std::move(f)};
}

// The opposite adapter: -1, 0 or +1 from an Ordering; a stray value gives 0.
template <class C>
struct IntoStdCmpT {
  C c;
  template <class T>
  int operator()(const T& a, const T& b) const {
    switch (c(a, b)) {
      case Ordering::Less:
        return -1;
      case Ordering::Greater:
        return 1;
      default:
        return 0;
    }
  }
};
template <class C>
IntoStdCmpT<C> IntoStdCmp(C c) {
  return IntoStdCmpT<C>{std::move(c)};
}

// A type-erased comparison of T, for containers whose order is only known at
// run time (it may hold state, such as the arena whose order it applies).
template <class T>
using Compare = std::function<Ordering(const T&, const T&)>;

}  // namespace ctn
