#pragma once
// Escape in a popup first ends the editing of the text field that has the
// focus (a line edit, a spin box, an editable combo box, a text edit): the
// field gives up the focus and the popup stays; the next Escape, with no
// field focused, closes the popup as the toolkit does. Formula fields do
// the same through their own "end of editing" action.

#include <QWidget>

namespace varnel {

// Watches the keys that reach the popup window from its children.
void EndFieldEditingOnEscape(QWidget* popup);

}  // namespace varnel
