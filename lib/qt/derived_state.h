#pragma once
// States computed from other States: the compute function runs once here,
// then in every transaction that reaches one of the dependencies, after
// all of them, its result stored without comparison (the State notifies
// even when the value came out the same). It reads the dependencies itself
// with Val. Disposing the scope unlinks the State, last dependency first;
// after that it is never recomputed and notifies nothing, and its last
// value stays readable.
//
//   qt::State<int> area = qt::UseState2(width, height, {}, pkg,
//                                       [=] { return width.Val() * height.Val(); });

#include <functional>
#include <initializer_list>
#include <span>
#include <type_traits>
#include <utility>

#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/state_node.h"
#include "qt/widget.h"

namespace qt {

// Links the child to each dependency in order (twice for one listed twice).
void linkDependencies(std::span<const NodeRef> dependencies, const NodeRef& child, const Pkg& pkg);

template <class T>
State<T> UseStateN(std::span<const NodeRef> dependencies, Widget widget, const Pkg& pkg,
                   std::function<T()> compute) {
  T first = compute();
  State<T> s = createState<T>(std::move(first), std::move(compute), widget, pkg);
  linkDependencies(dependencies, s.node(), pkg);
  return s;
}

template <class T>
State<T> UseStateN(std::initializer_list<NodeRef> dependencies, Widget widget, const Pkg& pkg,
                   std::function<T()> compute) {
  return UseStateN<T>(std::span<const NodeRef>(dependencies.begin(), dependencies.size()), widget,
                      pkg, std::move(compute));
}

namespace detail {

template <class F>
using computed = std::decay_t<std::invoke_result_t<F&>>;

template <class F>
State<computed<F>> useStateOf(std::initializer_list<NodeRef> dependencies, Widget widget,
                              const Pkg& pkg, F compute) {
  return UseStateN<computed<F>>(dependencies, widget, pkg, std::move(compute));
}

}  // namespace detail

// The fixed-arity forms: UseStateN over the sources in their order.
template <class F>
auto UseState1(const StateI& a, Widget widget, const Pkg& pkg, F compute) {
  return detail::useStateOf({a.node()}, widget, pkg, std::move(compute));
}

template <class F>
auto UseState2(const StateI& a, const StateI& b, Widget widget, const Pkg& pkg, F compute) {
  return detail::useStateOf({a.node(), b.node()}, widget, pkg, std::move(compute));
}

template <class F>
auto UseState3(const StateI& a, const StateI& b, const StateI& c, Widget widget, const Pkg& pkg,
               F compute) {
  return detail::useStateOf({a.node(), b.node(), c.node()}, widget, pkg, std::move(compute));
}

template <class F>
auto UseState4(const StateI& a, const StateI& b, const StateI& c, const StateI& d, Widget widget,
               const Pkg& pkg, F compute) {
  return detail::useStateOf({a.node(), b.node(), c.node(), d.node()}, widget, pkg,
                            std::move(compute));
}

template <class F>
auto UseState5(const StateI& a, const StateI& b, const StateI& c, const StateI& d, const StateI& e,
               Widget widget, const Pkg& pkg, F compute) {
  return detail::useStateOf({a.node(), b.node(), c.node(), d.node(), e.node()}, widget, pkg,
                            std::move(compute));
}

template <class F>
auto UseState6(const StateI& a, const StateI& b, const StateI& c, const StateI& d, const StateI& e,
               const StateI& f, Widget widget, const Pkg& pkg, F compute) {
  return detail::useStateOf({a.node(), b.node(), c.node(), d.node(), e.node(), f.node()}, widget,
                            pkg, std::move(compute));
}

template <class F>
auto UseState7(const StateI& a, const StateI& b, const StateI& c, const StateI& d, const StateI& e,
               const StateI& f, const StateI& g, Widget widget, const Pkg& pkg, F compute) {
  return detail::useStateOf({a.node(), b.node(), c.node(), d.node(), e.node(), f.node(), g.node()},
                            widget, pkg, std::move(compute));
}

}  // namespace qt
