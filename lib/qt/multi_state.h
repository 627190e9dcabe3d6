#pragma once
// Multi-states: one list State gathering the values of element States that
// independent parts of the interface add, each in its own scope, in the
// order they were made. The list follows every addition, removal and
// change of an element, one transaction each (a transaction changing
// several elements recomputes the list once, after them). Elements are
// told apart by identity: two with equal values are two entries.
//
// An element's scope, when disposed, runs (last first): what its owner
// pushed after it, the links from its dependencies, its link to the list,
// its removal with the list's Refresh (the list's handlers then see the
// list without it and can still read its value), its widget binding, and
// the end of its notification.
//
//   qt::MultiState<RequestRef> requests = qt::UseMultiState<RequestRef>(doc);
//   qt::State<RequestRef> mine = qt::UsePartialState1(requests, elements, window,
//                                                     [=] { return makeRequest(elements.Val()); });

#include <functional>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "qt/derived_state.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/state_node.h"
#include "qt/widget.h"
#include "util/list.h"

namespace qt {

// A State of the list of the element values (so every State operation
// applies to it), with the element States. Copies share both.
template <class T>
class MultiState : public State<std::vector<T>> {
 public:
  using List = State<std::vector<T>>;

  MultiState() = default;
  MultiState(List list, std::shared_ptr<std::vector<State<T>>> partial)
      : List(std::move(list)), partial(std::move(partial)) {}

  // A new element, with that first value (compute, when given, recomputes
  // it in the transactions that reach it), at the end of the list until the
  // scope is disposed. The addition is one transaction of the list.
  State<T> createPartialState(T value, std::function<T()> compute, Widget widget,
                              const Pkg& pkg) const {
    State<T> s = createState<T>(std::move(value), std::move(compute), widget, pkg);
    partial->push_back(s);
    const List& list = *this;
    pkg.push([partial = partial, list, s] {
      *partial = util::RemovedFrom(*partial, s);
      list.Refresh();
    });
    dataFlowsTo(s.node(), list.node(), pkg);
    list.Refresh();
    return s;
  }

  // The live element States, in order of creation.
  std::shared_ptr<std::vector<State<T>>> partial;
};

// An empty multi-state; the list stays empty until an element is added.
template <class T>
MultiState<T> createMultiState(Widget widget, const Pkg& pkg) {
  auto partial = std::make_shared<std::vector<State<T>>>();
  auto list = createState<std::vector<T>>(
      {},
      [partial] {
        std::vector<T> values;
        values.reserve(partial->size());
        for (const State<T>& s : *partial) values.push_back(s.peekValue());
        return values;
      },
      widget, pkg);
  return MultiState<T>(std::move(list), std::move(partial));
}

// An element computed from the dependencies, as UseStateN makes a derived
// State: compute runs once for its first value, which enters the list.
template <class T>
State<T> UsePartialStateN(std::span<const NodeRef> dependencies, const MultiState<T>& m,
                          Widget widget, const Pkg& pkg, std::function<T()> compute) {
  T first = compute();
  State<T> s = m.createPartialState(std::move(first), std::move(compute), widget, pkg);
  linkDependencies(dependencies, s.node(), pkg);
  return s;
}

template <class T>
MultiState<T> UseMultiState(const Pkg& pkg) {
  return createMultiState<T>({}, pkg);
}

// A plain element that its owner sets.
template <class T>
State<T> UsePartialState(const MultiState<T>& m, T value, const Pkg& pkg) {
  return m.createPartialState(std::move(value), nullptr, {}, pkg);
}

template <class T, class F>
State<T> UsePartialState1(const MultiState<T>& m, const StateI& a, const Pkg& pkg, F compute) {
  const NodeRef deps[] = {a.node()};
  return UsePartialStateN<T>(deps, m, {}, pkg, std::move(compute));
}

template <class T, class F>
State<T> UsePartialState5(const MultiState<T>& m, const StateI& a, const StateI& b, const StateI& c,
                          const StateI& d, const StateI& e, const Pkg& pkg, F compute) {
  const NodeRef deps[] = {a.node(), b.node(), c.node(), d.node(), e.node()};
  return UsePartialStateN<T>(deps, m, {}, pkg, std::move(compute));
}

}  // namespace qt
