/*
 * Names a widget for assistive technology and subscribes to a double press of a modifier key,
 * which speaks the widget's current text.
 */
#include "ui/typeset/a11y_tools.h"

#include "qt/double_mod_key_events.h"
#include "qt/on.h"
#include "qt/text_services.h"
#include "qt/toolkit_constants.h"
#include "util/panic.h"

namespace ui {

std::string emptyAltText() {
  return "";
}

void setupSimpleA11y(int selector, std::string_view role, const qt::Widget& widget,
                     const qt::Pkg& pkg, const qt::State<AltTextFn>& altText) {
  // Read once, at setup; a later change of the label does not reach the accessible name.
  const std::string label = widget.BuddyText();
  widget.SetAccessibleName(label.empty() ? std::string(role) : label + " " + std::string(role));

  qt::Key key = 0;
  if (selector == 0)
    key = qt::CTRL();
  else if (selector == 1)
    key = qt::SHIFT();
  else
    util::Panic("");

  // The handler outlives this call, so it captures the widget and the State by value.
  qt::On<rx::EmptyValue>(qt::DoubleModKeyEvents(widget, key), pkg,
                         [widget, altText](const rx::EmptyValue&) {
                           // The text is made only for a reader that listens.
                           if (!qt::A11yActive()) return;
                           // Val() fetches the function held now; the second call runs it.
                           qt::Announce(altText.Val()(), 0, widget);
                         });
}

}  // namespace ui
