#pragma once
// States that follow a control: the getter reads the control once here and
// again at every firing of any of the hooks, each firing one transaction
// with the value read then (compared with nothing, so a firing that reads
// the old value still notifies). There is no echo guard: the program's own
// writes to the control fire the hooks too, so set the control's starting
// value before making its State.
//
//   qt::State<int> size = qt::UseInputState1(std::bind_front(&qt::SpinBox::OnChange, box),
//                                            {}, pkg, [box] { return box.Value(); });

#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>

#include "qt/controls.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/widget.h"

namespace qt {

// Connects a handler to one signal of a control until the scope is
// disposed, as the controls' On… operations do.
using SignalHook = std::function<void(const Pkg&, Hook)>;

// Connects the handler through each hook, in order.
void connectHooks(std::initializer_list<SignalHook> hooks, const Pkg& pkg, const Hook& handler);

namespace detail {

template <class G, class T = std::decay_t<std::invoke_result_t<G&>>>
State<T> useInputState(std::initializer_list<SignalHook> hooks, Widget widget, const Pkg& pkg,
                       G getter) {
  State<T> s = createState<T>(getter(), nullptr, widget, pkg);
  connectHooks(hooks, pkg, [s, getter = std::move(getter)] { s.Set(getter()); });
  return s;
}

}  // namespace detail

template <class G>
auto UseInputState1(SignalHook a, Widget widget, const Pkg& pkg, G getter) {
  return detail::useInputState({std::move(a)}, widget, pkg, std::move(getter));
}

template <class G>
auto UseInputState2(SignalHook a, SignalHook b, Widget widget, const Pkg& pkg, G getter) {
  return detail::useInputState({std::move(a), std::move(b)}, widget, pkg, std::move(getter));
}

template <class G>
auto UseInputState3(SignalHook a, SignalHook b, SignalHook c, Widget widget, const Pkg& pkg,
                    G getter) {
  return detail::useInputState({std::move(a), std::move(b), std::move(c)}, widget, pkg,
                               std::move(getter));
}

}  // namespace qt
