#pragma once
// The program's help page, compiled in and opened in the system browser
// from a copy in the user's cache folder (a browser cannot read the
// program's own resources).

#include <string>

#include "util/error.h"

namespace ui {

// Writes the copy when it is missing or differs, into "Zentrivo" of the
// cache folder, and gives its file:// address.
util::Result<std::string> HelpPageUrl();

// HelpPageUrl opened in the system browser; a failure is shown.
void OpenHelpPage();

}  // namespace ui
