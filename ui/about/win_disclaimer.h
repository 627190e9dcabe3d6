#pragma once
// The terms of use: shown at the first start for a user and from the About
// window. Each call makes a new application-modal window that deletes
// itself once hidden.

#include <string_view>

#include "qt/controls.h"
#include "qt/pkg.h"
#include "qt/widget_record.h"
#include "qt/window.h"

namespace ui {

struct DisclaimerWidgets {
  qt::TextBrowser Content;
  qt::PushButton Ok;
};
ZENTRIVO_WIDGET_RECORD(DisclaimerWidgets, Content, Ok)

using DisclaimerWindow = qt::Window<DisclaimerWidgets>;

// Shows a new window, which lives in a sub-scope of pkg until it is hidden.
DisclaimerWindow ShowDisclaimerWindow(const qt::Pkg& pkg);

// The page the window shows.
std::string_view disclaimerHtml();

}  // namespace ui
