#pragma once
// Controls of the option windows bound to States: each function sets the
// control from an initial value, then returns a State that follows the
// control for the life of the scope. Values flow one way: setting the
// returned State never changes the control. Every signal of the control is
// one transaction, also when the value read is the one held. GUI thread
// only.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "qt/control_helpers.h"
#include "qt/controls.h"
#include "qt/input_state.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/state_buffer.h"
#include "util/hash_set.h"
#include "util/list.h"

namespace qt {

// The box's "checked".
State<bool> BindCheckBox(CheckBox box, bool initial, const Pkg& pkg);

// The box's value as T; the box's range applies to the initial value too.
template <class T>
State<T> BindSpinBox(SpinBox box, T initial, const Pkg& pkg) {
  box.SetValue(static_cast<int>(initial));  // before following: no transaction
  return UseInputState1(std::bind_front(&SpinBox::OnChange, box), Widget{}, pkg,
                        [box] { return static_cast<T>(box.Value()); });
}

// A decimal spin box's value as the State holds it: rounded half away from
// zero to the box's decimals. With more than 15 decimals, or a value whose
// scaled form is not finite, the value as it is (scaling would overflow).
double roundDecimals(double value, int decimals);

// The box's value rounded to its decimals (roundDecimals), as T.
template <class T>
State<T> BindDoubleSpinBox(DoubleSpinBox box, T initial, const Pkg& pkg) {
  box.SetValue(static_cast<double>(initial));
  return UseInputState1(std::bind_front(&DoubleSpinBox::OnChange, box), Widget{}, pkg, [box] {
    return static_cast<T>(roundDecimals(box.Value(), box.getPropInt("decimals")));
  });
}

// One item of a combo box and the value it stands for.
template <class T>
struct Option {
  std::string Text;
  T Value;
};

// The untyped part of BindComboBox: a box that has items panics "invalid
// usage", no items "invalid argument"; the items are added, their removal
// is registered in the scope (before the State, so that it changes no
// State) and the item at `selected` is selected (none for -1).
void fillComboBox(ComboBox box, const Pkg& pkg, const std::vector<std::string>& texts,
                  int selected);

// The value of the selected option: the box selects the last option whose
// value is `initial`, none when no value matches, and then the State holds
// `initial` until the user chooses. The box is emptied with the scope.
template <class T>
State<T> BindComboBox(ComboBox box, const Pkg& pkg, T initial, std::vector<Option<T>> options) {
  std::vector<std::string> texts;
  texts.reserve(options.size());
  int selected = -1;
  for (std::size_t i = 0; i < options.size(); ++i) {
    texts.push_back(options[i].Text);
    if (options[i].Value == initial) selected = static_cast<int>(i);
  }
  fillComboBox(box, pkg, texts, selected);
  return UseInputState1(std::bind_front(&ComboBox::OnChange, box), Widget{}, pkg,
                        [box, initial = std::move(initial), options = std::move(options)] {
                          const int i = box.CurrentIndex();
                          return i < 0 || static_cast<std::size_t>(i) >= options.size()
                                     ? initial
                                     : options[static_cast<std::size_t>(i)].Value;
                        });
}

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
