#pragma once
// Actions offered by one widget: their keys act only while that widget has
// the keyboard focus. Two widgets of one window may then offer actions with
// equal keys, and only the focused one's act (the toolkit fires neither of
// two equal enabled shortcuts that are both live). GUI thread only.

#include "qt/action.h"
#include "qt/widget.h"

namespace qt {

// Adds the action to the widget and narrows its shortcuts to the widget's
// focus, also where the action stands in menus elsewhere.
void offerOnFocus(const Action& action, const Widget& widget);

}  // namespace qt
