#pragma once
// Controls of the option windows bound to States: each function sets the
// control from an initial value, then returns a State that follows the
// control for the life of the scope. Values flow one way: setting the
// returned State never changes the control. Every signal of the control is
// one transaction, also when the value read is the one held. GUI thread
// only.

#include <utility>
#include <vector>

#include "qt/controls.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/state_buffer.h"
#include "util/hash_set.h"
#include "util/list.h"

namespace qt {

// A decimal spin box's value as the State holds it: rounded half away from
// zero to the box's decimals. With more than 15 decimals, or a value whose
// scaled form is not finite, the value as it is (scaling would overflow).
double roundDecimals(double value, int decimals);

template <class T>
struct CheckBoxMapping {
  CheckBox Widget;
  T Key;
};

// The list of the keys whose boxes are checked, starting from `initial`
// itself (order and repeats kept; keys without a box stay). Checking a box
// appends its key at the end, unchecking removes every occurrence of it;
// two boxes of one key can add it twice.
template <class T>
State<std::vector<T>> BindCheckBoxes(std::vector<T> initial, const Pkg& pkg,
                                     const std::vector<CheckBoxMapping<T>>& mappings) {
  const util::Set<T> checked = util::ListToSet(initial);
  State<std::vector<T>> state = UseState<std::vector<T>>(std::move(initial), Widget{}, pkg);
  for (const CheckBoxMapping<T>& m : mappings) {
    m.Widget.SetChecked(checked.Has(m.Key));  // before connecting: no transaction
    m.Widget.OnToggle(pkg, [state, box = m.Widget, key = m.Key] {
      auto [keys, buffer] = state.Buffer();
      if (box.Checked()) {
        keys->push_back(key);
      } else {
        *keys = util::RemovedFrom(*keys, key);
      }
      Sync1(buffer);
    });
  }
  return state;
}

}  // namespace qt
