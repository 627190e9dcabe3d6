#pragma once
// Painting a widget, inside the delivery of its paint event only: the
// widget's paint handler (Widget::OnPaint) makes the painter and ends the
// painting when the handler returns.

#include "qt/painter.h"
#include "qt/pkg.h"
#include "qt/widget.h"

namespace qt {

// A bridge painter on the widget's paint device, deleted with the scope.
Painter paintWidget(Widget widget, const Pkg& pkg);
Painter paintWidget_direct(void* widget, const Pkg& pkg);

}  // namespace qt
