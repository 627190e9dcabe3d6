#pragma once
// Pen and brush styles. Each is a function reading the bridge's exported
// constant: the values are known only once the library is loaded.

#include <cstdint>

namespace qt {

using StrokeStyle = std::int32_t;
using FillStyle = std::int32_t;

StrokeStyle NoStroke();
StrokeStyle SolidStroke();
StrokeStyle DashStroke();
StrokeStyle DotStroke();

// The only brush style the program uses.
FillStyle SolidFill();

}  // namespace qt
