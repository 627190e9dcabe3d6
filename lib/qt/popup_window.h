#pragma once
// Which windows are popups: those made by CreatePopupWindow and by
// LoadWindow with WinPopup carry a dynamic property that says so. Escape
// and a click outside close a popup.

#include "qt/widget.h"

namespace qt {

inline constexpr const char* kPopupProperty = "zentrivo_popup";

// Whether the widget is a window made as a popup here.
inline bool IsPopupWindow(const Widget& window) {
  return window.getPropBool(kPopupProperty);
}

}  // namespace qt
