#pragma once
// Stand-ins for the typeset name and dimension fields of the variable
// windows: plain States the test sets, remembering the last ones made.

#include "qt/derived_state.h"
#include "qt/state.h"
#include "ui/options/varopt_inputs.h"

namespace ui::testing {

struct FieldStandIns {
  // The name field's widget and value, and the dimension, of the last
  // window set up.
  qt::Widget nameWidget;
  qt::State<ExprP> name;
  qt::State<ng::Dimension> dimension;

  VarOptFields fields() {
    return {[this](qt::Widget widget, const ExprP& initial, const qt::State<Style>&,
                   const qt::Pkg& pkg) {
              nameWidget = widget;
              name = qt::UseState(initial, {}, pkg);
              return name;
            },
            [this](qt::Widget, const ng::Dimension& initial, const qt::State<Style>&,
                   const qt::Pkg& pkg) {
              dimension = qt::UseState(initial, {}, pkg);
              return dimension;
            }};
  }
};

}  // namespace ui::testing
