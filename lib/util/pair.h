#pragma once
// A plain record of two values, usable as a hash-map key.

#include <cstddef>
#include <functional>
#include <utility>

namespace util {

template <class A_, class B_>
struct Pair {
  A_ A{};
  B_ B{};

  const A_& Key() const { return A; }
  const B_& Value() const { return B; }
  std::pair<A_, B_> Unpack() const { return {A, B}; }

  friend bool operator==(const Pair&, const Pair&) = default;
  friend auto operator<=>(const Pair&, const Pair&) = default;
};

template <class A_, class B_>
Pair<A_, B_> MakePair(A_ a, B_ b) {
  return Pair<A_, B_>{std::move(a), std::move(b)};
}

}  // namespace util

template <class A_, class B_>
struct std::hash<util::Pair<A_, B_>> {
  std::size_t operator()(const util::Pair<A_, B_>& p) const noexcept {
    const std::size_t a = std::hash<A_>{}(p.A);
    // Mixes the second hash in so that {x, y} and {y, x} differ.
    return a ^ (std::hash<B_>{}(p.B) + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
  }
};
