#pragma once
// The desktop window manager's frame attributes.

#include <QWindow>
#include <cstdint>

namespace varnel::platform {

inline constexpr int kBorderColourAttribute = 34;
inline constexpr int kCaptionColourAttribute = 35;

// Sets a colour attribute (0x00BBGGRR) of a native window's frame; the
// desktop's answer is not examined. This desktop has no such colours: the
// call only logs "window attribute A 0x00BBGGRR".
void setFrameColour(WId window, int attribute, uint32_t colour);

}  // namespace varnel::platform
