#pragma once
// The one stable sort of the system. It is a plain top-down merge sort with a
// single scratch buffer, and its call pattern is part of its contract: callers
// sort with comparisons that are not transitive and rely on exactly this
// sequence of less(right, left) calls, so it must not become std::stable_sort.

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace util {

// Sorts a in place, using s (same length) as scratch. On a tie the left
// element, the earlier one, is taken, which makes the sort stable.
template <class T, class Less>
void mergeSort(std::span<T> a, std::span<T> s, Less& less) {
  const std::size_t n = a.size();
  if (n <= 1) return;
  const std::size_t m = n / 2;
  mergeSort(a.first(m), s.first(m), less);
  mergeSort(a.subspan(m), s.subspan(m), less);
  std::size_t i = 0, j = 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (i < m && m + j < n) {
      if (less(a[m + j], a[i])) {
        s[k] = std::move(a[m + j++]);
      } else {
        s[k] = std::move(a[i++]);
      }
    } else if (i < m) {
      s[k] = std::move(a[i++]);
    } else {
      s[k] = std::move(a[m + j++]);
    }
  }
  for (std::size_t k = 0; k < n; ++k) a[k] = std::move(s[k]);
}

// Sorts the list in place; less(a, b) is true when a goes before b.
template <class T, class Less>
void SortStable(std::vector<T>& list, Less less) {
  if (list.size() <= 1) return;
  std::vector<T> scratch(list.size());
  mergeSort(std::span<T>(list), std::span<T>(scratch), less);
}

// Sorts the list in place; cmp(a, b) is negative when a goes before b.
template <class T, class Cmp>
void SortStableCmp(std::vector<T>& list, Cmp cmp) {
  SortStable(list, [&cmp](const T& a, const T& b) { return cmp(a, b) < 0; });
}

// Returns a sorted copy of the list, which is left as it was.
template <class T, class Less>
std::vector<T> StableSorted(const std::vector<T>& list, Less less) {
  std::vector<T> copy(list);
  SortStable(copy, std::move(less));
  return copy;
}

}  // namespace util
