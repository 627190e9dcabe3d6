#pragma once
// The matrix-size window: asks, application-modal, for the number of rows
// and columns (1 to 10 each) of a matrix about to be inserted. OK is
// disabled at 1 × 1, which would be no matrix.

#include <functional>

#include "qt/controls.h"
#include "qt/pkg.h"
#include "qt/widget_record.h"
#include "qt/window.h"

namespace ui {

struct MatrixSizeWidgets {
  qt::SpinBox Row, Col;
  qt::PushButton Ok;
};
ZENTRIVO_WIDGET_RECORD(MatrixSizeWidgets, Row, Col, Ok)

using MatrixSizeCallback = std::function<void(int rows, int columns)>;

// Builds the window, hidden, in a scope of its own under `pkg` (a disposed
// scope panics "use of disposed pkg"). OK calls back with the size and
// then destroys the window; a close request destroys it without calling
// back. Whatever happens, the window is gone with `pkg`.
qt::Window<MatrixSizeWidgets> CreateMatrixSizeWindow(const qt::Pkg& pkg,
                                                     MatrixSizeCallback callback);

// CreateMatrixSizeWindow, shown over the window of `owner`, the editor
// that asks.
void ShowMatrixSizeWindow(const qt::Pkg& pkg, const qt::Widget& owner,
                          MatrixSizeCallback callback);

}  // namespace ui
