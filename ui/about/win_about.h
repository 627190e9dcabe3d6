#pragma once
// The About window: product name, version and build environment, with the
// way to the terms of use. Closing it only hides it; the About action shows
// the same window again.

#include <string>

#include "qt/controls.h"
#include "qt/pkg.h"
#include "qt/widget_record.h"
#include "qt/window.h"
#include "util/version.h"

namespace ui {

struct AboutWidgets {
  qt::Label ProductName;
  qt::Label Version;
  qt::PushButton DisclaimerButton;
  qt::Label Env;
  qt::PushButton Close;
};
ZENTRIVO_WIDGET_RECORD(AboutWidgets, ProductName, Version, DisclaimerButton, Env, Close)

using AboutWindow = qt::Window<AboutWidgets>;

// Made hidden, for the life of the scope; its disclaimer button opens a new
// disclaimer window in the same scope.
AboutWindow CreateAboutWindow(util::Ver32 version, const qt::Pkg& pkg);

// What this build runs on: the architecture as Debian names it, the
// compiler with its version and the toolkit's version, as
// "amd64; GCC 12.2.0; Qt 5.15.8".
std::string envText();

}  // namespace ui
