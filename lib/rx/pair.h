#pragma once
// A record of two values of possibly different types, copied by value.
// (Kept here until the utilities offer one.)

#include <utility>

namespace rx {

template <class TA, class TB>
struct Pair {
  TA A;
  TB B;
  bool operator==(const Pair&) const = default;
};

template <class TA, class TB>
Pair<TA, TB> MakePair(TA a, TB b) {
  return {std::move(a), std::move(b)};
}

}  // namespace rx
