/*
 * Makes the identity tokens that group edits into one step, and labels actions, as in "Undo
 * [Paste]" when enabled.
 */
#include "ui/editor/undo.h"

#include <string>

namespace ui {

undoTagP newUndoTag() {
  return std::make_shared<const undoTag>();
}

void setUndoAction(const qt::Action& action, std::string_view text, bool enabled,
                   std::string_view name) {
  action.SetEnabled(enabled);
  std::string label(text);
  if (enabled) {
    label += " [";
    label += name;
    label += "]";
  }
  action.SetText(label);
}

}  // namespace ui
