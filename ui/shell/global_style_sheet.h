#pragma once
// The application's style sheet, written for the toolkit's Fusion style:
// flat light tool bars and menu bar with a thin line below, and menu-bar
// items on a transparent background (Fusion shifts an item's text on any
// other background).

#include <string_view>

namespace ui {

std::string_view GlobalStyleSheet();

}  // namespace ui
