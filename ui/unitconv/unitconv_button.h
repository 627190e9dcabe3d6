#pragma once
// The unit conversion button: a plain widget of a form turned into a small
// typeset control that shows a unit and opens the five conversion actions
// in its menu. Its unit follows a dimension State: a change of the
// dimension brings the dimension's default unit; a conversion the user
// chooses sets the unit until the dimension changes again. The graph
// window's axes carry one each. GUI thread only.

#include "ng/units/dimension.h"
#include "ng/units/unit.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/widget.h"
#include "ui/typeset/style.h"

namespace ui {

// Everything lives in the scope. The unit shown first is initUnit when its
// dimension is the dimension State's, else that dimension's default unit.
qt::State<ng::UnitMap> SetupUnitConvButton(const qt::Widget& widget, const qt::Pkg& pkg,
                                           const qt::State<ng::Dimension>& dimensionState,
                                           const ng::UnitMap& initUnit,
                                           const qt::State<Style>& style);

}  // namespace ui
