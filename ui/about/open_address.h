#pragma once
// Pages opened in the desktop's handler (the browser): the help page, the
// attribution links, the colour picker's HSLuv link. Without a handler the
// user is told, with the place of the page, so that it can be opened by
// hand; nothing fails silently.

#include <string>
#include <string_view>

namespace ui {

// The text of the error box when the page could not be opened: why, and
// `where` (the address, or the file of a local page).
std::string OpenFailureText(std::string_view where);

// Opens the address; when the desktop has no handler for it, or cannot
// start one, shows the error box with OpenFailureText(where).
void OpenAddress(std::string_view url, std::string_view where);
inline void OpenAddress(std::string_view url) {
  OpenAddress(url, url);
}

}  // namespace ui
