#pragma once
// The status bar of a main window, a widget kind of window records.

#include "qt/widget.h"

namespace qt {

struct StatusBar : Widget {
  using Widget::Widget;
};

}  // namespace qt
