#pragma once
// The drawn icons of the graph window's actions: SVG documents on a
// 50 × 50 view box.

#include <string_view>

namespace ui {

std::string_view graphIconHand();
std::string_view graphIconPointer();
std::string_view graphIconZoomIn();
std::string_view graphIconZoomOut();
std::string_view graphIconOriginCentre();
std::string_view graphIconOriginLeft();
std::string_view graphIconOriginBottomLeft();
std::string_view graphIconEdit();

}  // namespace ui
