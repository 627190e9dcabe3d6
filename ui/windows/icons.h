#pragma once
// The program's own pictures, compiled in from resources/icons/ as SVG
// documents: "program" (the program icon, 1024 × 1024), "varopt" (50 × 50),
// "approx" and "graph" (47 × 45).

#include <string_view>

namespace ui {

// The SVG text of the picture; an unknown name panics "invalid argument".
std::string_view OwnIcon(std::string_view name);

}  // namespace ui
