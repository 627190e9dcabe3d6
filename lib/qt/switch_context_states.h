#pragma once
// A context State whose every transaction builds a new inner State (make,
// in a fresh sub-scope), and an output State that always holds the current
// inner State's value: each transaction of the inner State copies it into
// the output (one transaction there, equal or not), and so does the
// switch, inside the context State's notification. Inner States of earlier
// sub-scopes no longer reach the output. Both States are made in pkg
// before the first sub-scope, so they outlive every inner State.
//
//   auto [settings, reload] = qt::UseSwitchContextStates<Settings>(
//       loaded, {}, root, [&](const Settings& s, const qt::Pkg& scope) { ... });

#include <functional>
#include <utility>

#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/widget.h"

namespace qt {

template <class T>
struct SwitchedStates {
  State<T> output;
  State<T> context;
};

template <class T>
SwitchedStates<T> UseSwitchContextStates(
    T initial, Widget widget, const Pkg& pkg,
    std::function<State<T>(const T& context, const Pkg& scope)> make) {
  State<T> output = UseState<T>(initial, widget, pkg);
  State<T> context = UseState<T>(std::move(initial), {}, pkg);
  context.SwitchContext(pkg, [output, context, make = std::move(make)](const Pkg& scope) {
    State<T> inner = make(context.Val(), scope);
    inner.Watch(scope, [output, inner] { output.Set(inner.Val()); });
  });
  return {output, context};
}

}  // namespace qt
