#pragma once
// What the control kinds do beyond properties and signals.

#include <functional>
#include <string>
#include <string_view>

#include "qt/pkg.h"
#include "qt/widget.h"

namespace qt {

// A font description as the bridge's fonts take it: point size, style (0
// normal, 1 italic, else oblique) and weight on the 100..1000 scale.
void setFont(Widget widget, std::string_view family, int size, int style, int weight);

// While the scope lives, typed keys other than digits (and the point, when
// allowed) are swallowed; editing keys and shortcuts pass.
void lineEditApplyNumKeyFilter(Widget lineEdit, bool decimalPoint, const Pkg& pkg);

int comboBoxGetItemCount(Widget comboBox);
// An item of that text at the end.
void comboBoxAppendItem(Widget comboBox, std::string_view text);
// Removes the items one at a time, the first first.
void comboxBoxClear(Widget comboBox);

// A full click, with the button's signals, as the user makes it.
void buttonClick(Widget button);
// The icon of an icon text (see makeIcon).
void buttonSetIcon(Widget button, std::string_view icon);

// Shows the page at the address.
void textBrowserSetUrl(Widget textBrowser, std::string_view url);
// The handler gets the address of every link clicked, until the scope is
// disposed.
void textBrowserOnAnchorClick(Widget textBrowser, const Pkg& pkg,
                              std::function<void(const std::string&)> handler);

}  // namespace qt
