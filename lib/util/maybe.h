#pragma once
// An optional value; the zero Maybe is absent.

#include <memory>
#include <type_traits>
#include <utility>

namespace util {

template <class T>
struct Maybe {
  T v{};
  bool ok = false;

  std::pair<T, bool> Val() const { return {v, ok}; }
  // A pointer to a copy of the value, or null when absent.
  std::unique_ptr<T> Ptr() const { return ok ? std::make_unique<T>(v) : nullptr; }

  friend bool operator==(const Maybe&, const Maybe&) = default;
};

template <class T>
Maybe<T> Some(T v) {
  return Maybe<T>{std::move(v), true};
}

// f(m.v) when present, else the zero value of f's result, without calling f.
template <class T, class F>
auto MapInner(const Maybe<T>& m, F&& f) -> std::invoke_result_t<F, const T&> {
  if (!m.ok) return {};
  return std::forward<F>(f)(m.v);
}

}  // namespace util
