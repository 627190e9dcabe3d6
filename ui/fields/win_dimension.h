#pragma once
// The dimension window: a popup editing a physical dimension as seven
// fractional exponents, one numerator and one denominator box per base
// dimension. The dimension field opens it from its "カスタム..." entry.

#include "ng/units/dimension.h"
#include "qt/controls.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/widget_record.h"
#include "qt/window.h"

namespace ui {

struct DimWidgets {
  qt::SpinBox LengthN, LengthD;
  qt::SpinBox MassN, MassD;
  qt::SpinBox TimeN, TimeD;
  qt::SpinBox CurrentN, CurrentD;
  qt::SpinBox TempN, TempD;
  qt::SpinBox AmountN, AmountD;
  qt::SpinBox FluxN, FluxD;
  qt::PushButton Close;
};
ZENTRIVO_WIDGET_RECORD(DimWidgets, LengthN, LengthD, MassN, MassD, TimeN, TimeD, CurrentN,
                       CurrentD, TempN, TempD, AmountN, AmountD, FluxN, FluxD, Close)

struct DimWindow {
  qt::Window<DimWidgets> Window;
  // The dimension the boxes stand for: each edited pair reduced, so 2 / 2
  // is the exponent 1 while the boxes keep showing 2 / 2.
  qt::State<ng::Dimension> Dimension;
};

// The window over `d`, hidden, living in the scope; the caller places and
// shows it. Building it commits nothing: the boxes are filled before they
// are followed. "閉じる", Return and Enter hide it, as does a click outside.
DimWindow CreateDimWindow(const ng::Dimension& d, const qt::Pkg& pkg);

}  // namespace ui
