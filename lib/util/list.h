#pragma once
// Value-style helpers over lists (std::vector). None changes the list it is
// given: every result is a new list, so lists can be shared freely. Where the
// length of the result is known beforehand it is allocated once.

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "util/panic.h"

namespace util {

template <class T>
std::vector<T> Copy(const std::vector<T>& list) {
  return list;
}

template <class T>
std::vector<T> Reversed(const std::vector<T>& list) {
  return std::vector<T>(list.rbegin(), list.rend());
}

template <class T>
std::vector<T> Appended(const std::vector<T>& list, T x) {
  std::vector<T> out;
  out.reserve(list.size() + 1);
  out.insert(out.end(), list.begin(), list.end());
  out.push_back(std::move(x));
  return out;
}

template <class T>
std::vector<T> Prepended(T x, const std::vector<T>& list) {
  std::vector<T> out;
  out.reserve(list.size() + 1);
  out.push_back(std::move(x));
  out.insert(out.end(), list.begin(), list.end());
  return out;
}

template <class T>
std::vector<T> Flatten(const std::vector<std::vector<T>>& lists) {
  std::size_t total = 0;
  for (const auto& l : lists) total += l.size();
  std::vector<T> out;
  if (total == 0) return out;
  out.reserve(total);
  for (const auto& l : lists) out.insert(out.end(), l.begin(), l.end());
  return out;
}

template <class T, class... Lists>
std::vector<T> Concat(const std::vector<T>& first, const Lists&... rest) {
  std::vector<T> out;
  out.reserve(first.size() + (std::size_t{0} + ... + rest.size()));
  out.insert(out.end(), first.begin(), first.end());
  (out.insert(out.end(), rest.begin(), rest.end()), ...);
  return out;
}

// The position of the first element equal to x, or -1.
template <class T>
std::ptrdiff_t IndexOf(const std::vector<T>& list, const T& x) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == x) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

template <class T, class P>
bool Exists(const std::vector<T>& list, P&& p) {
  for (const auto& e : list) {
    if (p(e)) return true;
  }
  return false;
}

template <class T, class P>
bool Forall(const std::vector<T>& list, P&& p) {
  for (const auto& e : list) {
    if (!p(e)) return false;
  }
  return true;
}

// The last element of a list that must not be empty.
template <class T>
const T& Last(const std::vector<T>& list) {
  Assert(!list.empty(), "invalid argument");
  return list.back();
}

template <class T>
T& LastRef(std::vector<T>& list) {
  Assert(!list.empty(), "invalid argument");
  return list.back();
}

// (last element, true), or (default, false) for an empty list.
template <class T>
std::pair<T, bool> QueryLast(const std::vector<T>& list) {
  if (list.empty()) return {T{}, false};
  return {list.back(), true};
}

template <class T>
bool ListEqual(const std::vector<T>& a, const std::vector<T>& b) {
  return a == b;
}

template <class T, class F>
auto Map(const std::vector<T>& list, F&& f) {
  std::vector<std::decay_t<std::invoke_result_t<F&, const T&>>> out;
  out.reserve(list.size());
  for (const auto& e : list) out.push_back(f(e));
  return out;
}

template <class T, class P>
std::vector<T> Filter(const std::vector<T>& list, P&& p) {
  std::vector<T> out;
  for (const auto& e : list) {
    if (p(e)) out.push_back(e);
  }
  return out;
}

// Like Filter with a predicate of the position and the element.
template <class T, class P>
std::vector<T> Filter2(const std::vector<T>& list, P&& p) {
  std::vector<T> out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (p(static_cast<std::ptrdiff_t>(i), list[i])) out.push_back(list[i]);
  }
  return out;
}

// f of every element first, then their concatenation in one allocation.
template <class T, class F>
auto FlatMap(const std::vector<T>& list, F&& f) {
  return Flatten(Map(list, f));
}

// The values of the calls of f (returning a value and a success flag) that
// succeed, in order.
template <class T, class F>
auto FlatMap1(const std::vector<T>& list, F&& f) {
  using U = std::decay_t<decltype(f(list.front()).first)>;
  std::vector<U> out;
  for (const auto& e : list) {
    auto [u, ok] = f(e);
    if (ok) out.push_back(std::move(u));
  }
  return out;
}

// The list without every element equal to x.
template <class T>
std::vector<T> RemovedFrom(const std::vector<T>& list, const T& x) {
  std::vector<T> out;
  for (const auto& e : list) {
    if (!(e == x)) out.push_back(e);
  }
  return out;
}

// The list without the element at i; a position outside the list, negative
// ones included, stops with "invalid argument".
template <class T>
std::vector<T> IndexRemovedFrom(const std::vector<T>& list, std::ptrdiff_t i) {
  Assert(i >= 0 && static_cast<std::size_t>(i) < list.size(), "invalid argument");
  std::vector<T> out;
  out.reserve(list.size() - 1);
  out.insert(out.end(), list.begin(), list.begin() + i);
  out.insert(out.end(), list.begin() + i + 1, list.end());
  return out;
}

// Inserts x into a list ascending under cmp (negative, zero or positive, x
// always the first argument). Every element equal to x is dropped, so x takes
// its place. Returns the new list and the position of x in it.
template <class T, class Cmp>
std::pair<std::vector<T>, std::ptrdiff_t> InsertedOrdered(const std::vector<T>& list, const T& x,
                                                          Cmp&& cmp) {
  std::vector<T> out;
  out.reserve(list.size() + 1);
  std::ptrdiff_t at = -1;
  for (const auto& e : list) {
    const auto r = cmp(x, e);
    if (at < 0 && r < 0) {
      at = static_cast<std::ptrdiff_t>(out.size());
      out.push_back(x);
    }
    if (r != 0) out.push_back(e);
  }
  if (at < 0) {
    at = static_cast<std::ptrdiff_t>(out.size());
    out.push_back(x);
  }
  return {std::move(out), at};
}

template <class U, class T>
struct ExactlyOne {
  U image{};
  std::vector<T> others;
  bool ok = false;
};

template <class U, class T>
struct ExactlyOneLR {
  U image{};
  std::vector<T> left, right;
  bool ok = false;
};

namespace detail {

// The walk of the exactly-one selections: f is called on every element up to
// the second success, never after it; an element that does not map is handed
// to other(e, whether the image was found already). The image and true when
// exactly one element maps.
template <class U, class T, class F, class O>
std::pair<U, bool> exactlyOne(const std::vector<T>& list, F& f, O other) {
  std::pair<U, bool> found{U{}, false};
  for (const auto& e : list) {
    auto [u, ok] = f(e);
    if (!ok) {
      other(e, found.second);
    } else if (found.second) {
      return {U{}, false};
    } else {
      found = {std::move(u), true};
    }
  }
  return found;
}

}  // namespace detail

// When exactly one element maps under f (returning a value and a success
// flag): its image, all other elements in order, and true.
template <class T, class F>
auto MapExactlyOne(const std::vector<T>& list, F&& f) {
  using U = std::decay_t<decltype(f(list.front()).first)>;
  ExactlyOne<U, T> r;
  auto [image, ok] =
      detail::exactlyOne<U>(list, f, [&r](const T& e, bool) { r.others.push_back(e); });
  if (!ok) return ExactlyOne<U, T>{};
  r.image = std::move(image);
  r.ok = true;
  return r;
}

// Like MapExactlyOne, with the others split into those before and after.
template <class T, class F>
auto MapExactlyOneLR(const std::vector<T>& list, F&& f) {
  using U = std::decay_t<decltype(f(list.front()).first)>;
  ExactlyOneLR<U, T> r;
  auto [image, ok] = detail::exactlyOne<U>(
      list, f, [&r](const T& e, bool after) { (after ? r.right : r.left).push_back(e); });
  if (!ok) return ExactlyOneLR<U, T>{};
  r.image = std::move(image);
  r.ok = true;
  return r;
}

template <class T, class P>
ExactlyOne<T, T> FindExactlyOne(const std::vector<T>& list, P&& p) {
  return MapExactlyOne(list, [&p](const T& e) { return std::pair<T, bool>(e, p(e)); });
}

// The position of the only element satisfying p, or -1 for none or several.
template <class T, class P>
std::ptrdiff_t FindExactlyOneIndex(const std::vector<T>& list, P&& p) {
  std::ptrdiff_t at = -1;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!p(list[i])) continue;
    if (at >= 0) return -1;
    at = static_cast<std::ptrdiff_t>(i);
  }
  return at;
}

}  // namespace util
