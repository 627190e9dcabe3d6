#pragma once
// What the program shows once per user: the terms of use, at the first
// start (info.json records the version of the terms the user has seen).

#include "qt/pkg.h"

namespace ui {

// The version of the terms of use this program shows.
inline constexpr int kDisclaimerVersion = 1;

// Shows the disclaimer window when info.json records an older version (or
// none), and records this one at once, without waiting for the window to
// close; members of info.json this program does not know are kept.
// Whether it showed the window.
bool ShowDisclaimerOnFirstStart(const qt::Pkg& pkg);

}  // namespace ui
