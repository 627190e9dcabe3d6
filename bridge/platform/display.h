#pragma once
// The desktop's display services that start-up and shutdown use.

#include <optional>

namespace varnel::platform {

// The primary screen's logical DPI, rounded to a whole number (the toolkit
// honours QT_FONT_DPI); none without a screen. Logs "screen dpi N" or
// "screen dpi none".
std::optional<int> screenLogicalDpi();

// Hands the clipboard's data over to the desktop so that it outlives the
// process. The toolkit already gives it to a clipboard manager at exit, so
// this only logs "clipboard flush".
void flushClipboard();

}  // namespace varnel::platform
