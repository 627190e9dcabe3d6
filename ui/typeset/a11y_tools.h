#pragma once
// Screen-reader support of the fields and node views: their accessible name,
// and their spoken text announced on request. GUI thread only.

#include <functional>
#include <string>
#include <string_view>

#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/widget.h"

namespace ui {

// Gives a display's spoken text when asked; it is computed only then.
using AltTextFn = std::function<std::string()>;

// The spoken text of a display that has nothing to say: "".
std::string emptyAltText();

// Names the widget "label role" after its buddy label's text, or the role
// alone without a label, and, for as long as the scope lives, announces the
// text of the function the State holds at that moment when the modifier
// (selector 0 Ctrl, 1 Shift) is pressed twice on the widget while an
// assistive technology is active. Another selector stops the program.
void setupSimpleA11y(int selector, std::string_view role, const qt::Widget& widget,
                     const qt::Pkg& pkg, const qt::State<AltTextFn>& altText);

}  // namespace ui
