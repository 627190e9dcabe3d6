/*
 * Sets the shortcut context first, so the action joins the widget with its keys already narrowed.
 */
#include "qt/offered_action.h"

#include "bridge/varnel.h"
#include "qt/shortcut.h"

namespace qt {

void offerOnFocus(const Action& action, const Widget& widget) {
  action.setPropInt("shortcutContext", WidgetShortcut());
  QtMenuAddAction(widget.ptr, action.ptr);
}

}  // namespace qt
