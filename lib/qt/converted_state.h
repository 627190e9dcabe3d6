#pragma once
// States converted from one State, for values that are costly to build:
// the conversion runs when the source's transaction has finished (its own
// transaction nests there) and only for what changed, as the value type's
// equality tells (identity for shared_ptr, field by field for records of
// references). The outputs are made first and the subscription to the
// source after them, so disposing the scope stops the conversions before
// it silences the outputs; they keep their last values.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "ctn/map.h"
#include "ctn/ordering.h"
#include "qt/element_map.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/state_node.h"
#include "qt/widget.h"

namespace qt {

// f of the source's value; a source transaction leaving an equal value
// calls nothing and runs no transaction.
template <class S, class F, class T = std::decay_t<std::invoke_result_t<F&, const S&>>>
State<T> ConvertState(const State<S>& source, Widget widget, const Pkg& pkg, F f) {
  auto last = std::make_shared<S>(source.Val());
  State<T> out = createState<T>(f(*last), nullptr, widget, pkg);
  source.OnTxnFinish(pkg, [source, out, last, f = std::move(f)] {
    S v = source.Val();
    if (!(v == *last)) out.Set(f(v));
    *last = std::move(v);
  });
  return out;
}

// The second output of ConvertListState: each element's converted value
// (for an element at several positions, that of the last).
template <class S, class T>
using ElementMapRef = std::shared_ptr<const ElementMap<S, T>>;

template <class S, class T>
struct ConvertedList {
  State<std::vector<T>> list;
  State<ElementMapRef<S, T>> map;
};

// f of each element of the source list, at each position. A source
// transaction leaving an equal list calls nothing and runs no transaction;
// otherwise the elements found in the previous map keep their value and
// only the others are converted (once per position), and one transaction
// runs over the list and the map, list first. An element that left the list
// is forgotten and converted again when it comes back.
template <class S, class F, class T = std::decay_t<std::invoke_result_t<F&, const S&>>>
ConvertedList<S, T> ConvertListState(const State<std::vector<S>>& source, Widget widget,
                                     const Pkg& pkg, F f) {
  using M = ElementMap<S, T>;
  struct kept {
    std::vector<S> lastSeen;
    ElementMapRef<S, T> cache;
    F f;
  };
  auto k = std::make_shared<kept>(kept{source.Val(), nullptr, std::move(f)});
  std::vector<T> first;
  first.reserve(k->lastSeen.size());
  auto firstMap = std::make_shared<M>(k->lastSeen.size());
  for (const S& e : k->lastSeen) {
    first.push_back(k->f(e));
    firstMap->Assign(e, first.back());
  }
  k->cache = firstMap;
  ConvertedList<S, T> out{createState<std::vector<T>>(std::move(first), nullptr, widget, pkg),
                          createState<ElementMapRef<S, T>>(firstMap, nullptr, widget, pkg)};
  source.OnTxnFinish(pkg, [source, out, k] {
    const std::vector<S>& current = source.peekValue();
    if (current == k->lastSeen) return;
    std::vector<T> list;
    list.reserve(current.size());
    auto map = std::make_shared<M>(current.size());
    for (const S& e : current) {
      const T* hit = k->cache->Lookup(e);
      list.push_back(hit ? *hit : k->f(e));
      map->Assign(e, list.back());
    }
    k->cache = map;
    std::vector<S> seen = current;  // a copy: the transaction may change the source
    out.list.storeValue(std::move(list));
    out.map.storeValue(std::move(map));
    const NodeRef nodes[] = {out.list.node(), out.map.node()};
    notifyNewValue(nodes);
    k->lastSeen = std::move(seen);
  });
  return out;
}

// f of each entry of the source map, keys ordered as there. A source
// transaction applies, to the previous output, the deletions, then the
// changed entries, then the added ones, each in ascending key order (f
// called for the changed keys, then the added ones), by path-copying, so
// the untouched part of the output stays shared; one output transaction
// when anything changed. Keys are matched by the map's order.
template <class K, class V, class C, class F,
          class W = std::decay_t<std::invoke_result_t<F&, const K&, const V&>>>
State<ctn::Map<K, W, C>> ConvertMapState(const State<ctn::Map<K, V, C>>& source, Widget widget,
                                         const Pkg& pkg, F f) {
  using Src = ctn::Map<K, V, C>;
  using Out = ctn::Map<K, W, C>;
  struct kept {
    Src lastSeen;
    Out output;
    F f;
  };
  auto k = std::make_shared<kept>(kept{source.Val(), Out(), std::move(f)});
  k->output = ctn::TransformValues2(k->lastSeen, k->f);
  State<Out> out = createState<Out>(k->output, nullptr, widget, pkg);
  source.OnTxnFinish(pkg, [source, out, k] {
    const Src current = source.Val();
    const Src& last = k->lastSeen;
    if (current.Root() == last.Root()) return;  // the same tree: nothing to visit
    // Both maps in ascending order at once, which finds the keys that one
    // lacks and the values that differ as a lookup of each key would.
    std::vector<K> removed;
    std::vector<const typename Src::EntryType*> changed, added;
    auto a = last.begin(), b = current.begin();
    const auto end = typename Src::iterator();
    const C& order = current.KeyCompare();
    while (a != end || b != end) {
      ctn::Ordering o = a == end   ? ctn::Ordering::Greater
                        : b == end ? ctn::Ordering::Less
                                   : order(a->Key, b->Key);
      if (o == ctn::Ordering::Less) {
        removed.push_back((a++)->Key);
      } else if (o == ctn::Ordering::Greater) {
        added.push_back(&*b++);
      } else {
        if (!(a->Value == b->Value)) changed.push_back(&*b);
        ++a;
        ++b;
      }
    }
    if (!removed.empty() || !changed.empty() || !added.empty()) {
      Out next = k->output;
      for (const K& key : removed) next = next.Deleted(key);
      for (const auto* e : changed) next = next.Inserted(e->Key, k->f(e->Key, e->Value));
      for (const auto* e : added) next = next.Inserted(e->Key, k->f(e->Key, e->Value));
      k->output = next;
      out.Set(std::move(next));
    }
    k->lastSeen = current;
  });
  return out;
}

}  // namespace qt
